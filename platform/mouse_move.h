#pragma once
// The system's move of a control with the mouse, started from a press on it: the control follows the
// pointer, keeping the pressed point under it, until the left button is released. It runs a modal loop
// inside the caller: timers, paints and other events keep being handled meanwhile, while mouse presses and
// releases go to the move alone. The release that ends the move is taken by it, so the control never
// sees that release.

class QPoint;
class QWidget;

namespace zorvel {

// pressedAt: the screen point of the press that starts the move. Returns once the left button is released
// (or found up on a mouse move), Escape is pressed (the control goes back to where it was), the control's
// window hides or closes, or the control is destroyed. The loop is a nested loop (window_lifetime.h).
// True when the control's window goes on; false when it has begun to close (or the control is gone), and
// then the caller returns without touching it. Window thread only.
bool moveWithMouse(QWidget* control, const QPoint& pressedAt);

} // namespace zorvel
