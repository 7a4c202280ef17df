/*
 * Implements the window search on X11. Each call opens its own connection and holds an ErrorTrap
 * for its whole length, so an id that is no window turns into a failed result. The search walks
 * topLevelWindows in stacking order and filters by GBK title, and optionally by WM_CLASS. The move
 * reads the client's size and root position and adds border and frame extents to get the outer
 * rectangle. It fills missing values from that rectangle and converts back to a client size for
 * the server.
 */
#include "platform/window_search.h"

#include "platform/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <limits>

namespace zorvel {

namespace {

struct FrameExtents {
    long left = 0;
    long right = 0;
    long top = 0;
    long bottom = 0;
};

// What a window manager draws around the client (_NET_FRAME_EXTENTS); all zero without one.
FrameExtents frameExtents(Display* display, Window window) {
    FrameExtents extents;
    // With True the atom is 0 when no client has interned the name, so no window can carry the
    // property and the extents stay zero.
    const Atom name = XInternAtom(display, "_NET_FRAME_EXTENTS", True);
    if (name == 0) return extents;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, name, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && type == XA_CARDINAL && format == 32 && count == 4) {
        // Xlib hands format-32 data back as an array of long, whatever the width of long.
        const auto* values = reinterpret_cast<const long*>(data);
        extents = {values[0], values[1], values[2], values[3]};
    }
    if (data) XFree(data);
    return extents;
}

bool hasClassName(Display* display, Window window, std::string_view className) {
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) return false;
    // A match of either the class or the instance name is enough.
    const bool equal =
        (hint.res_class && className == hint.res_class) || (hint.res_name && className == hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    if (hint.res_name) XFree(hint.res_name);
    return equal;
}

bool isValidHandle(WindowHandle window) {
    return window > 0;
}

} // namespace

WindowHandle findWindowByTitle(std::string_view titlePart, std::optional<std::string_view> className) {
    const x11::DisplayConnection display = x11::openDisplay();
    if (!display) return 0;
    x11::ErrorTrap trap(display.get());
    for (const Window window : x11::topLevelWindows(display.get())) {
        // A larger id would turn negative as a WindowHandle, so such windows are skipped.
        if (window > static_cast<Window>(std::numeric_limits<WindowHandle>::max())) continue;
        const Text title = x11::windowTitle(display.get(), window);
        if (title.empty()) continue;
        if (!titlePart.empty() && findText(title, titlePart) < 1) continue;
        if (className && !hasClassName(display.get(), window, *className)) continue;
        return static_cast<WindowHandle>(window);
    }
    return 0;
}

Text getWindowTitle(WindowHandle window) {
    if (!isValidHandle(window)) return {};
    const x11::DisplayConnection display = x11::openDisplay();
    if (!display) return {};
    x11::ErrorTrap trap(display.get());
    Text title = x11::windowTitle(display.get(), static_cast<Window>(window));
    // failed() waits for the server, so an error from a vanished window is seen before the title
    // is trusted.
    return trap.failed() ? Text() : title;
}

bool moveWindowKeepSize(WindowHandle window, std::optional<int> top, std::optional<int> left,
                        std::optional<int> height, std::optional<int> width) {
    if (!isValidHandle(window)) return false;
    const x11::DisplayConnection display = x11::openDisplay();
    if (!display) return false;
    x11::ErrorTrap trap(display.get());
    const auto id = static_cast<Window>(window);

    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display.get(), id, &attributes) || trap.failed()) return false;
    int insideX = 0;
    int insideY = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display.get(), id, attributes.root, 0, 0, &insideX, &insideY, &child)) {
        return false;
    }
    // The outer rectangle, as a window's screen rectangle counts it: border and frame included.
    const FrameExtents frame = frameExtents(display.get(), id);
    const int border = attributes.border_width;
    // For example, an 800 x 600 client at (100, 50) with border 0 and frame extents left 4, right
    // 4, top 24, bottom 4 gives an outer rectangle at (96, 26) of 808 x 628.
    const long outerLeft = insideX - border - frame.left;
    const long outerTop = insideY - border - frame.top;
    const long outerWidth = attributes.width + 2L * border + frame.left + frame.right;
    const long outerHeight = attributes.height + 2L * border + frame.top + frame.bottom;

    const long newLeft = left.value_or(static_cast<int>(outerLeft));
    const long newTop = top.value_or(static_cast<int>(outerTop));
    // Given width 808 with those extents, the client width goes back to 800.
    const long clientWidth =
        width.value_or(static_cast<int>(outerWidth)) - 2L * border - frame.left - frame.right;
    const long clientHeight =
        height.value_or(static_cast<int>(outerHeight)) - 2L * border - frame.top - frame.bottom;
    // X has no empty windows: the smallest size is one pixel.
    const auto newWidth = static_cast<unsigned int>(std::clamp(clientWidth, 1L, 32767L));
    const auto newHeight = static_cast<unsigned int>(std::clamp(clientHeight, 1L, 32767L));
    const int x = static_cast<int>(std::clamp(newLeft, -32768L, 32767L));
    const int y = static_cast<int>(std::clamp(newTop, -32768L, 32767L));

    // A window manager takes these as a request in root coordinates for its frame's top-left corner.
    if (newWidth == static_cast<unsigned int>(attributes.width) &&
        newHeight == static_cast<unsigned int>(attributes.height)) {
        XMoveWindow(display.get(), id, x, y);
    } else {
        XMoveResizeWindow(display.get(), id, x, y, newWidth, newHeight);
    }
    // The trap syncs first, so a refused request shows up here.
    return !trap.failed();
}

} // namespace zorvel
