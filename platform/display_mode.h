#pragma once
// Changing the screen's resolution, as the player's full screen does: to 1024 x 768 and back to the size
// the screen had at start-up. The real backend works on the X output that shows the player's window.

#include "platform/screen.h"

#include <memory>
#include <ostream>

namespace zorvel {

// A display setting as the player asks for it. Pixels, bits per pixel, refresh rate in Hz.
struct DisplaySettings {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
    int refreshHz = 75;

    friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;
};

// "1024x768x32@75", also what tests print.
std::ostream& operator<<(std::ostream& out, const DisplaySettings& settings);

class DisplayMode {
  public:
    virtual ~DisplayMode() = default;

    // The window whose output later changes apply to: a native window id (an X window under xcb), 0 for
    // the primary output. Read at the first change after a restore; a change already made stays on its
    // output until it is undone.
    virtual void setTargetWindow(unsigned long nativeWindowId) = 0;

    // Switches the target's output to width x height at the refresh rate nearest refreshHz. The set-up
    // before the first change is saved; a change back to its size puts the saved set-up back (position,
    // rotation and the screen's size) and forgets it. The colour depth of an X screen cannot change:
    // bitsPerPixel is accepted and not applied. False when nothing changed: no display, no RandR, no mode
    // of that size on the output, or the server refused; the caller goes on as if it had worked.
    virtual bool change(const DisplaySettings& settings) = 0;

    // The target output's size now (0 x 0 when there is no display).
    virtual ScreenSize currentSize() = 0;
};

// The real display of this program: XRandR when the GUI runs on X (the xcb platform), otherwise a display
// whose changes do nothing. A set-up still changed when the object is destroyed is put back then.
std::unique_ptr<DisplayMode> createDisplayMode();

// XRandR on the named X display (empty: $DISPLAY), whatever platform the GUI runs on; for tests.
std::unique_ptr<DisplayMode> createX11DisplayMode(const char* displayName);

} // namespace zorvel
