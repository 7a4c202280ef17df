/*
 * Shared X11 helpers: a private connection, a process-wide error trap, property reading, top-level
 * windows in stacking order, window titles and the process behind a window. ErrorTrap installs
 * trapHandler and shares its state with it through globals, so only one trap is active at a time
 * and errors of other connections still reach the old handler. Every property read goes through
 * readProperty, whose Property frees the Xlib buffer itself. hasProperty and the frame search
 * build on it to find clients under frames. windowTitle prefers _NET_WM_NAME, falls back to
 * WM_NAME, then converts to GBK.
 */
#include "platform/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>

#include <atomic>
#include <string>

namespace zorvel::x11 {

namespace {

// A title is read like GetWindowTextA into a 256-byte buffer: at most 255 bytes come back.
constexpr std::size_t kMaxTitleBytes = 255;
// Enough for any title that survives that cut, even in four-byte UTF-8.
constexpr long kMaxTitlePropertyLongs = 1024;
// Frames of window managers nest a few levels deep at most; anything deeper is not a frame.
constexpr int kMaxFrameDepth = 8;

// Each ErrorTrap holds this mutex for its whole life, so a second trap in another thread waits
// until the first is gone.
std::mutex g_trapMutex;
// State read by trapHandler, which Xlib calls as a plain function with no pointer of ours.
std::atomic<Display*> g_trapDisplay{nullptr};
std::atomic<XErrorHandler> g_previousHandler{nullptr};
std::atomic<bool> g_trapFailed{false};

int trapHandler(Display* display, XErrorEvent* event) {
    // Errors on the trapped connection only set the flag; errors of other connections go to the
    // handler installed before the trap.
    if (display == g_trapDisplay.load()) {
        g_trapFailed = true;
        return 0;
    }
    const XErrorHandler previous = g_previousHandler.load();
    return previous ? previous(display, event) : 0;
}

struct XFreeDeleter {
    void operator()(void* data) const {
        if (data) XFree(data);
    }
};

struct Property {
    Atom type = 0; // None when the window has no such property
    int format = 0;
    unsigned long count = 0;
    std::unique_ptr<unsigned char, XFreeDeleter> data;
};

// A maxLongs of 0 fetches no data but still reports the property's type, which is how hasProperty
// tests for it.
Property readProperty(Display* display, Window window, Atom name, long maxLongs) {
    Property property;
    if (name == 0) return property;
    unsigned char* data = nullptr;
    unsigned long after = 0;
    if (XGetWindowProperty(display, window, name, 0, maxLongs, False, AnyPropertyType, &property.type,
                           &property.format, &property.count, &after, &data) != Success) {
        // On failure the Property is empty with type 0, the same as for a missing property.
        return {};
    }
    property.data.reset(data);
    return property;
}

std::string byteText(const Property& property) {
    // For format 8, count is the number of bytes.
    if (property.format != 8 || !property.data) return {};
    return {reinterpret_cast<const char*>(property.data.get()), property.count};
}

// Each byte of 0x80 or more becomes two UTF-8 bytes; for example 0xE9 gives 0xC3 0xA9.
std::string latin1ToUtf8(std::string_view latin1) {
    std::string utf8;
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

// WM_NAME as UTF-8 from whichever encoding its writer chose; other encodings are taken as they are.
std::string wmNameUtf8(Display* display, const Property& property) {
    const std::string bytes = byteText(property);
    if (property.type == XA_STRING) return latin1ToUtf8(bytes);
    const Atom compoundText = XInternAtom(display, "COMPOUND_TEXT", True);
    if (compoundText != 0 && property.type == compoundText) {
        XTextProperty text{property.data.get(), property.type, property.format, property.count};
        char** list = nullptr;
        int count = 0;
        // A positive result counts characters that could not be converted, but the list is still
        // made, so it is accepted.
        if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && list) {
            std::string utf8;
            for (int i = 0; i < count; ++i) {
                utf8 += list[i];
            }
            XFreeStringList(list);
            return utf8;
        }
    }
    return bytes;
}

bool hasProperty(Display* display, Window window, Atom name) {
    return readProperty(display, window, name, 0).type != 0;
}

// Depth first, like a window manager's frames: the first descendant that carries WM_STATE, or 0.
Window findClientBelow(Display* display, Window window, Atom wmState, int depth) {
    if (depth > kMaxFrameDepth) return 0;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    const std::unique_ptr<Window, XFreeDeleter> owner(children);
    // All children are tested before any is descended into, so a client one level down wins over a
    // deeper one.
    for (unsigned int i = 0; i < count; ++i) {
        if (hasProperty(display, children[i], wmState)) return children[i];
    }
    for (unsigned int i = 0; i < count; ++i) {
        if (const Window found = findClientBelow(display, children[i], wmState, depth + 1)) return found;
    }
    return 0;
}

} // namespace

void DisplayCloser::operator()(Display* display) const {
    if (display) XCloseDisplay(display);
}

DisplayConnection openDisplay() {
    return DisplayConnection(XOpenDisplay(nullptr));
}

// m_lock is taken in the initializer list, before any global is touched. The previous handler is
// kept here for putting back, and globally for forwarding.
ErrorTrap::ErrorTrap(Display* display) : m_lock(g_trapMutex), m_display(display) {
    g_trapFailed = false;
    g_trapDisplay = display;
    m_previous = XSetErrorHandler(trapHandler);
    g_previousHandler = m_previous;
}

ErrorTrap::~ErrorTrap() {
    // Errors of requests still on their way must reach our handler, not the one put back.
    if (m_display) XSync(m_display, False);
    XSetErrorHandler(m_previous);
    g_trapDisplay = nullptr;
    g_previousHandler = nullptr;
}

bool ErrorTrap::failed() {
    // Without the sync, errors of requests still in Xlib's buffer or on their way would arrive
    // after the flag was read.
    if (m_display) XSync(m_display, False);
    return g_trapFailed;
}

std::vector<Window> topLevelWindows(Display* display) {
    std::vector<Window> windows;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree lists the children from bottom to top of the stacking order.
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return windows;
    const std::unique_ptr<Window, XFreeDeleter> owner(children);
    // Without a window manager that ever ran, no window carries WM_STATE: the root's children are the
    // windows themselves.
    const Atom wmState = XInternAtom(display, "WM_STATE", True);
    windows.reserve(count);
    // Counts down from count - 1 to 0; with no children the loop does not run.
    for (unsigned int i = count; i-- > 0;) {
        Window window = children[i];
        if (wmState != 0 && !hasProperty(display, window, wmState)) {
            // A frame with no client inside is kept as it is.
            if (const Window client = findClientBelow(display, window, wmState, 1)) window = client;
        }
        windows.push_back(window);
    }
    return windows;
}

Text windowTitle(Display* display, Window window) {
    std::string utf8;
    // With True a name never interned gives 0, and no property can have that type.
    const Atom utf8String = XInternAtom(display, "UTF8_STRING", True);
    const Property netName =
        readProperty(display, window, XInternAtom(display, "_NET_WM_NAME", True), kMaxTitlePropertyLongs);
    // An empty _NET_WM_NAME falls back to WM_NAME as well.
    if (utf8String != 0 && netName.type == utf8String) utf8 = byteText(netName);
    if (utf8.empty()) {
        const Property wmName = readProperty(display, window, XA_WM_NAME, kMaxTitlePropertyLongs);
        utf8 = wmNameUtf8(display, wmName);
    }
    Text title = utf8ToGbk(utf8);
    // Raw property bytes may hold zero bytes; the title ends at the first one, as a C string
    // would.
    const std::size_t zero = title.find('\0');
    if (zero != Text::npos) title.resize(zero);
    return leftWholeCharacters(title, kMaxTitleBytes);
}

void setWindowTitle(Display* display, Window window, std::string_view utf8Title) {
    const std::string title(utf8Title);
    // False creates the atoms if needed, since the title is written here.
    const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8String, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    char* list[] = {const_cast<char*>(title.c_str())};
    XTextProperty text{};
    // Success (0) or a count of characters that had no place in the encoding: the property is made either
    // way.
    if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text) >= Success && text.value) {
        XSetWMName(display, window, &text);
        XFree(text.value);
    }
    // Only sends the requests; their errors show up when the caller's trap syncs.
    XFlush(display);
}

pid_t windowProcessId(Display* display, Window window) {
    // One long is enough for a single CARDINAL.
    const Property pid = readProperty(display, window, XInternAtom(display, "_NET_WM_PID", True), 1);
    if (pid.type != XA_CARDINAL || pid.format != 32 || pid.count < 1 || !pid.data) return 0;
    return static_cast<pid_t>(reinterpret_cast<const long*>(pid.data.get())[0]);
}

pid_t clientProcessId(Display* display, Window window) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // Client ids came with version 1.2 of the extension.
    if (!XResQueryExtension(display, &eventBase, &errorBase) || !XResQueryVersion(display, &major, &minor) ||
        (major < 1 || (major == 1 && minor < 2))) {
        return 0;
    }
    XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    if (XResQueryClientIds(display, 1, &spec, &count, &values) != Success) return 0;
    pid_t pid = 0;
    // Stops at the first positive pid among the returned values.
    for (long i = 0; i < count && pid <= 0; ++i)
        pid = XResGetClientPid(&values[i]);
    XResClientIdsDestroy(count, values);
    return pid > 0 ? pid : 0;
}

bool isMapped(Display* display, Window window) {
    XWindowAttributes attributes{};
    // IsUnviewable, mapped under an unmapped ancestor, counts as mapped.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped;
}

} // namespace zorvel::x11
