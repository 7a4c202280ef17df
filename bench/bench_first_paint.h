#pragma once
// A program of ours started as a user starts it, timed from outside on the X server: from the exec to the
// moment the program's ready pipe closes (its event loop runs) and to the first paint of one of its
// windows reaching the screen. Needs a real X server (DISPLAY); the benchmarks that use it run on the one
// `make bench` starts.
//
// A window counts as painted when its pixels differ from those of the screen at its place before the
// program started: our windows have no background of their own, so until the program paints, the server
// shows what was there before (the splash is gone before the main window is mapped). Comparing with the
// screen taken beforehand also sees a paint that reaches the server before the map is noticed here. The
// window is picked by the process id it carries (_NET_WM_PID) and by the order of its mapping among that
// process's windows (the player's main window is the second, after the splash).

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zorvel::bench {

struct FirstPaint {
    using Clock = std::chrono::steady_clock;
    std::optional<double> readyMs;   // the ready pipe closed (the event loop runs)
    std::optional<double> mappedMs;  // the window was mapped
    std::optional<double> paintedMs; // its first paint reached the screen
};

namespace first_paint_detail {

inline int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// The process id a window carries, 0 without one.
inline unsigned long windowPid(Display* display, Window window) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && items == 1 && format == 32)
        pid = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return pid;
}

// The rows sampled across a window: a quarter, a half and three quarters down.
constexpr int kSampledQuarters[] = {1, 2, 3};

// The sampled rows of window as bytes (32-bit pixels, no padding); empty when the window cannot be read.
inline std::vector<char> sampleRows(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return {};
    std::vector<char> bytes;
    for (const int quarter : kSampledQuarters) {
        XImage* image = XGetImage(display, window, 0, attributes.height * quarter / 4,
                                  static_cast<unsigned>(attributes.width), 1, AllPlanes, ZPixmap);
        if (!image) return {};
        if (image->bits_per_pixel == 32)
            bytes.insert(bytes.end(), image->data, image->data + 4L * attributes.width);
        XDestroyImage(image);
    }
    return bytes;
}

// What the screen showed, taken before the program starts.
struct Screen {
    Screen(Display* display) : image(nullptr) {
        const Window root = DefaultRootWindow(display);
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, root, &attributes))
            image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    }
    ~Screen() {
        if (image) XDestroyImage(image);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    XImage* image;
};

// The screen's bytes under window's sampled rows, as sampleRows gives them; empty when the window is not
// wholly on the screen.
inline std::vector<char> rowsUnder(Display* display, const Screen& screen, Window window) {
    XWindowAttributes attributes{};
    if (!screen.image || screen.image->bits_per_pixel != 32 ||
        !XGetWindowAttributes(display, window, &attributes))
        return {};
    int x = 0;
    int y = 0;
    Window child = None;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    if (x < 0 || y < 0 || x + attributes.width > screen.image->width ||
        y + attributes.height > screen.image->height)
        return {};
    std::vector<char> bytes;
    for (const int quarter : kSampledQuarters) {
        const char* row = screen.image->data + static_cast<long>(y + attributes.height * quarter / 4) *
                                                   screen.image->bytes_per_line;
        bytes.insert(bytes.end(), row + 4L * x, row + 4L * (x + attributes.width));
    }
    return bytes;
}

} // namespace first_paint_detail

// Starts program (argv of one) in folder with the starter's environment, QT_QPA_PLATFORM removed (the
// program draws on DISPLAY), SDL on its dummy driver, and the ready pipe as descriptor 3. Watches until the
// windowIndex-th window (from 1) the process maps has painted, or limit passes; then kills the program.
inline FirstPaint timeFirstPaint(const std::filesystem::path& program, int windowIndex,
                                 std::chrono::milliseconds limit) {
    using namespace first_paint_detail;
    using Clock = FirstPaint::Clock;
    FirstPaint result;
    // One connection for the whole benchmark: an X server resets when its last client goes, and refuses
    // connections while it does.
    static Display* const display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display %s\n", std::getenv("DISPLAY"));
        return result;
    }
    XSetErrorHandler(ignoreXErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True); // the events of the run before are dropped

    const Screen screen(display);

    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        std::perror("pipe2");
        return result;
    }
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        bool ours = false;
        for (const char* name :
             {"QT_QPA_PLATFORM=", "SDL_AUDIODRIVER=", "ZORVEL_READY_FD=", "ZORVEL_SHOW_MODE="})
            ours = ours || variable.rfind(name, 0) == 0;
        if (!ours) variables.push_back(variable);
    }
    variables.push_back("SDL_AUDIODRIVER=dummy");
    variables.push_back("ZORVEL_READY_FD=3");
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addchdir_np(&actions, program.parent_path().c_str());
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    const Clock::time_point start = Clock::now();
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    const auto since = [start] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };

    int readyFd = fds[0];
    std::set<Window> mapped;
    Window watched = None;
    std::vector<char> before;
    const Clock::time_point deadline = start + limit;
    while (pid > 0 && !result.paintedMs && Clock::now() < deadline) {
        if (readyFd >= 0) {
            pollfd ready{readyFd, POLLIN, 0};
            char byte = 0;
            if (::poll(&ready, 1, 0) > 0 && ::read(readyFd, &byte, 1) <= 0) {
                result.readyMs = since();
                ::close(readyFd);
                readyFd = -1;
            }
        }
        while (watched == None && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || mapped.count(event.xmap.window)) continue;
            if (windowPid(display, event.xmap.window) != static_cast<unsigned long>(pid)) continue;
            mapped.insert(event.xmap.window);
            if (static_cast<int>(mapped.size()) == windowIndex) {
                result.mappedMs = since();
                watched = event.xmap.window;
                before = rowsUnder(display, screen, watched);
                // Partly off the screen: the window's own first look stands in for the screen beneath.
                if (before.empty()) before = sampleRows(display, watched);
            }
        }
        if (watched != None) {
            const std::vector<char> now = sampleRows(display, watched);
            if (!now.empty() && !before.empty() && now != before) result.paintedMs = since();
            if (before.empty()) before = now;
        }
        if (!result.paintedMs) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (readyFd >= 0) ::close(readyFd);
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    return result;
}

} // namespace zorvel::bench
