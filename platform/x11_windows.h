#pragma once
// The X11 pieces shared by the window search of the player and the Flash-playing library: an own
// connection, a trap for X errors, the top-level windows in stacking order and their titles.
// Include only from .cpp files that include no Qt header after it: Xlib defines macros (None, Bool,
// Status...) that clash with Qt's.

#include "common/text.h"

#include <X11/Xlib.h>

#include <memory>
#include <mutex>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace zorvel::x11 {

struct DisplayCloser {
    void operator()(Display* display) const;
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

// A connection of our own to $DISPLAY, so that nothing depends on the toolkit's; null without a server.
DisplayConnection openDisplay();

// While it lives, X errors on this connection are recorded instead of ending the program; errors of
// other connections go on to the handler installed before, which is put back at the end. One trap at a
// time in the process (the error handler is process-wide); traps do not nest.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits until the server has handled every request sent so far; true when any of them failed since
    // the trap was set.
    bool failed();

  private:
    std::unique_lock<std::mutex> m_lock;
    Display* m_display;
    XErrorHandler m_previous = nullptr;
};

// The top-level windows, top of the stacking order first: the root's children read backwards. Under a
// reparenting window manager each frame gives the client window inside it (the one with WM_STATE); a
// root child without one stands for itself.
std::vector<Window> topLevelWindows(Display* display);

// _NET_WM_NAME (UTF-8) or else WM_NAME, as GBK, up to its first zero byte and at most 255 bytes (never
// ending inside a character). Empty for an untitled window and for an id that is no window. Call under
// an ErrorTrap.
Text windowTitle(Display* display, Window window);

// Sets a UTF-8 title: _NET_WM_NAME as UTF8_STRING, and WM_NAME as the X conventions want it, STRING when
// the title is all Latin-1 and COMPOUND_TEXT otherwise. Call under an ErrorTrap.
void setWindowTitle(Display* display, Window window, std::string_view utf8Title);

// The process that says it owns the window (_NET_WM_PID), or 0. Call under an ErrorTrap.
pid_t windowProcessId(Display* display, Window window);

// The local process of the X client that made the window, as the server knows it (X-Resource extension),
// whatever the window's properties say; 0 for a remote client or a server without the extension.
pid_t clientProcessId(Display* display, Window window);

// True when the window is mapped (shown, or would be but for an unmapped ancestor). Call under an ErrorTrap.
bool isMapped(Display* display, Window window);

} // namespace zorvel::x11
