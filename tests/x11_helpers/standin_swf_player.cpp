// A stand-in for an outside SWF player in the tests of the Flash-playing library. It writes how it was
// started to the file named by STANDIN_PLAYER_OUT ("argc=", "argvN=", "pid=" lines, the file written
// whole), then shows a 320 x 240 window at (100, 100) titled STANDIN_PLAYER_TITLE (default "Stand-in SWF
// player"), with _NET_WM_PID, and stays until it is ended (two minutes at most). Like a toolkit, it also
// makes an unmapped leader window of the same process, above the real one.
// STANDIN_PLAYER_MODE=exit ends it at once, without a window.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void writeReport(int argc, char** argv) {
    const char* out = std::getenv("STANDIN_PLAYER_OUT");
    if (!out) return;
    std::string text = "argc=" + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i) {
        text += "argv" + std::to_string(i) + "=" + argv[i] + "\n";
    }
    text += "pid=" + std::to_string(::getpid()) + "\n";
    const std::string part = std::string(out) + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    std::rename(part.c_str(), out);
}

void describe(Display* display, Window window, const std::string& title) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
    const int length = static_cast<int>(title.size());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace, bytes, length);
    XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace, bytes, length);
    const long pid = ::getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XClassHint hint{const_cast<char*>("standin"), const_cast<char*>("StandIn")};
    XSetClassHint(display, window, &hint);
}

} // namespace

int main(int argc, char** argv) {
    writeReport(argc, argv);
    const char* mode = std::getenv("STANDIN_PLAYER_MODE");
    if (mode && std::string(mode) == "exit") return 0;
    const char* title = std::getenv("STANDIN_PLAYER_TITLE");

    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const Window root = DefaultRootWindow(display);
    const Window window = XCreateSimpleWindow(display, root, 100, 100, 320, 240, 0, BlackPixel(display, 0),
                                              WhitePixel(display, 0));
    describe(display, window, title ? title : "Stand-in SWF player");
    const Window leader = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    describe(display, leader, "Stand-in leader");
    XMapWindow(display, window);
    XSync(display, False);
    ::sleep(120);
    XCloseDisplay(display);
    return 0;
}
