// A stand-in for an outside SWF player in the tests of the Flash-playing library. It writes how it was
// started to the file named by STANDIN_PLAYER_OUT ("argc=", "argvN=", "pid=" lines, then "window_pid="
// for the process that shows the window and "pids=" for every process it made, the file written whole),
// then shows a 320 x 240 window at (100, 100) titled STANDIN_PLAYER_TITLE (default "Stand-in SWF
// player"), with _NET_WM_PID, and stays until it is ended (two minutes at most). Like a toolkit, it also
// makes an unmapped leader window of the same process, above the real one.
// STANDIN_PLAYER_MODE changes that:
//   exit              ends at once, without a window;
//   no-pid            the windows carry no _NET_WM_PID;
//   fork              a launcher: a child of the same session shows the window once the started process
//                     has ended;
//   fork-own-session  a launcher whose window child starts a session of its own and shows the window
//                     once the started process has ended, while a second child, without a window, stays
//                     in the started session.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr unsigned kLifetimeSeconds = 120;

std::string mode() {
    const char* value = std::getenv("STANDIN_PLAYER_MODE");
    return value ? value : "";
}

void writeReport(int argc, char** argv, pid_t windowProcess, const std::vector<pid_t>& processes) {
    const char* out = std::getenv("STANDIN_PLAYER_OUT");
    if (!out) return;
    std::string text = "argc=" + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i) {
        text += "argv" + std::to_string(i) + "=" + argv[i] + "\n";
    }
    text += "pid=" + std::to_string(::getpid()) + "\n";
    text += "window_pid=" + std::to_string(windowProcess) + "\n";
    text += "pids=";
    for (const pid_t pid : processes) {
        text += std::to_string(pid) + " ";
    }
    text += "\n";
    const std::string part = std::string(out) + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    std::rename(part.c_str(), out);
}

void describe(Display* display, Window window, const std::string& title, bool withPid) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
    const int length = static_cast<int>(title.size());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace, bytes, length);
    XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace, bytes, length);
    if (withPid) {
        const long pid = ::getpid();
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    }
    XClassHint hint{const_cast<char*>("standin"), const_cast<char*>("StandIn")};
    XSetClassHint(display, window, &hint);
}

int showWindow(bool withPid) {
    const char* title = std::getenv("STANDIN_PLAYER_TITLE");
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const Window root = DefaultRootWindow(display);
    const Window window = XCreateSimpleWindow(display, root, 100, 100, 320, 240, 0, BlackPixel(display, 0),
                                              WhitePixel(display, 0));
    describe(display, window, title ? title : "Stand-in SWF player", withPid);
    const Window leader = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    describe(display, leader, "Stand-in leader", withPid);
    XMapWindow(display, window);
    XSync(display, False);
    ::sleep(kLifetimeSeconds);
    XCloseDisplay(display);
    return 0;
}

// In a forked child: waits (a few seconds at most) until the started process, its parent, has ended.
void waitForParentToEnd(pid_t parent) {
    for (int i = 0; i < 500 && ::getppid() == parent; ++i) {
        ::usleep(10'000);
    }
}

int launch(int argc, char** argv, bool ownSession) {
    const pid_t launcher = ::getpid();
    std::vector<pid_t> processes{launcher};
    if (ownSession) {
        const pid_t stays = ::fork();
        if (stays == 0) {
            ::sleep(kLifetimeSeconds);
            ::_exit(0);
        }
        processes.push_back(stays);
    }
    const pid_t shows = ::fork();
    if (shows == 0) {
        if (ownSession) ::setsid();
        waitForParentToEnd(launcher);
        ::_exit(showWindow(true));
    }
    processes.push_back(shows);
    writeReport(argc, argv, shows, processes);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string how = mode();
    if (how == "fork" || how == "fork-own-session") return launch(argc, argv, how == "fork-own-session");
    writeReport(argc, argv, ::getpid(), {::getpid()});
    if (how == "exit") return 0;
    return showWindow(how != "no-pid");
}
