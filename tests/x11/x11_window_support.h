#pragma once
// Windows of a second client, made by the test on a connection of its own, as another program would.
// Include after any Qt header (Xlib's macros clash with Qt's).

#include "platform/x11_windows.h"
#include "tests/platform/poll_support.h"
#include "tests/x11/x11_test_support.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <ostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace zorvel::testing {

// A title no other test process on the same server uses, so that parallel tests never see each other.
inline std::string uniqueTitlePart(std::string_view what) {
    static int counter = 0;
    return std::string(what) + " " + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

struct OuterGeometry {
    int x = 0; // root coordinates of the outer (border) corner
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    bool operator==(const OuterGeometry&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const OuterGeometry& g) {
    return out << "(" << g.x << ", " << g.y << ") " << g.width << " x " << g.height;
}

class TestWindows {
  public:
    TestWindows() : m_display(XOpenDisplay(nullptr)) {}
    ~TestWindows() {
        if (!m_display) return;
        for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
            XDestroyWindow(m_display.get(), *it);
        }
        XSync(m_display.get(), False);
    }
    TestWindows(const TestWindows&) = delete;
    TestWindows& operator=(const TestWindows&) = delete;

    Display* display() const { return m_display.get(); }

    // A new top-level (or child) window, on top of its siblings; mapped unless told otherwise.
    Window create(int x, int y, unsigned int width, unsigned int height, Window parent = 0,
                  unsigned int border = 0, bool mapped = true) {
        Display* d = display();
        if (!parent) parent = DefaultRootWindow(d);
        const Window window =
            XCreateSimpleWindow(d, parent, x, y, width, height, border, BlackPixel(d, 0), WhitePixel(d, 0));
        m_windows.push_back(window);
        if (mapped) XMapWindow(d, window);
        XSync(d, False);
        return window;
    }

    void destroy(Window window) {
        std::erase(m_windows, window);
        XDestroyWindow(display(), window);
        XSync(display(), False);
    }

    void setNetTitle(Window window, std::string_view utf8) {
        XChangeProperty(display(), window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
        XSync(display(), False);
    }

    void setWmName(Window window, std::string_view bytes, Atom type = XA_STRING) {
        XChangeProperty(display(), window, XA_WM_NAME, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
        XSync(display(), False);
    }

    // What a window manager puts on the client window it manages.
    void markManaged(Window window) {
        const long state[2] = {1 /* NormalState */, 0};
        XChangeProperty(display(), window, atom("WM_STATE"), atom("WM_STATE"), 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(state), 2);
        XSync(display(), False);
    }

    void setClass(Window window, const char* instance, const char* className) {
        XClassHint hint{const_cast<char*>(instance), const_cast<char*>(className)};
        XSetClassHint(display(), window, &hint);
        XSync(display(), False);
    }

    std::string netTitle(Window window) { return byteProperty(window, atom("_NET_WM_NAME")); }
    std::string wmName(Window window) { return byteProperty(window, XA_WM_NAME); }

    // WM_NAME as UTF-8, from whichever encoding its writer chose.
    std::string wmNameUtf8(Window window) {
        XTextProperty text{};
        std::string utf8;
        if (!XGetWMName(display(), window, &text)) return utf8;
        char** list = nullptr;
        int count = 0;
        if (Xutf8TextPropertyToTextList(display(), &text, &list, &count) >= Success && list) {
            for (int i = 0; i < count; ++i)
                utf8 += list[i];
            XFreeStringList(list);
        }
        if (text.value) XFree(text.value);
        return utf8;
    }

    // The process that the window names as its owner (_NET_WM_PID), or 0.
    pid_t windowPid(Window window) { return x11::windowProcessId(display(), window); }

    // What a window manager sends when the user closes the window (WM_DELETE_WINDOW).
    void askToClose(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(atom("WM_DELETE_WINDOW"));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display(), window, False, NoEventMask, &event);
        XSync(display(), False);
    }

    // The type of a window's property; None (0) when the window has no such property.
    Atom propertyType(Window window, Atom name) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display(), window, name, 0, 0, False, AnyPropertyType, &type, &format, &count,
                           &after, &data);
        if (data) XFree(data);
        return type;
    }

    OuterGeometry geometry(Window window) {
        Window root = 0;
        int x = 0;
        int y = 0;
        unsigned int width = 0;
        unsigned int height = 0;
        unsigned int border = 0;
        unsigned int depth = 0;
        XGetGeometry(display(), window, &root, &x, &y, &width, &height, &border, &depth);
        int rootX = 0;
        int rootY = 0;
        Window child = 0;
        XTranslateCoordinates(display(), window, root, 0, 0, &rootX, &rootY, &child);
        return {rootX - static_cast<int>(border), rootY - static_cast<int>(border), width, height};
    }

    // Polls until the window's outer corner lies at (x, y), for a server that takes its time; gives the
    // geometry seen last.
    OuterGeometry geometryOnceAt(Window window, int x, int y) {
        OuterGeometry seen;
        waitFor([&] {
            seen = geometry(window);
            return seen.x == x && seen.y == y;
        });
        return seen;
    }

    Atom atom(const char* name) { return XInternAtom(display(), name, False); }

  private:
    std::string byteProperty(Window window, Atom name) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::string bytes;
        if (XGetWindowProperty(display(), window, name, 0, 4096, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data && format == 8) {
            bytes.assign(reinterpret_cast<const char*>(data), count);
        }
        if (data) XFree(data);
        return bytes;
    }

    DisplayHandle m_display;
    std::vector<Window> m_windows;
};

} // namespace zorvel::testing
