#pragma once
// Asking the X server itself what it does with the pointer. Include last: Xlib defines macros
// (None, Bool, Status...) that clash with Qt's headers.

#include <X11/Xlib.h>

#include <memory>

namespace zorvel::testing {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// The top-level window that the server gives a pointer event at a root point to (0 for the root).
inline Window topLevelAt(Display* display, int x, int y) {
    Window child = 0;
    int childX = 0;
    int childY = 0;
    const Window root = DefaultRootWindow(display);
    XTranslateCoordinates(display, root, root, x, y, &childX, &childY, &child);
    return child;
}

} // namespace zorvel::testing
