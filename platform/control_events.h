#pragma once
// Mouse presses, mouse releases and key presses of one control, handed to plain functions. One filter
// per control carries all three, so any control (a picture box, an edit box, a label, a marker) gets
// the events its handlers are named after without a filter class of its own.

#include <QPoint>
#include <Qt>

#include <functional>

class QWidget;

namespace zorvel {

struct ControlMouseEvent {
    int x = 0; // client pixels of the control: inside its border, origin top-left
    int y = 0;
    Qt::MouseButton button = Qt::NoButton;
    bool doubleClick = false; // Qt delivers the second press of a double click only as a double click
    QPoint globalPosition;    // screen pixels
};

// Each handler returns true when it has taken the event (the control itself then does not see it) and
// false to let the control handle it as usual, as an edit box must still receive the keys typed into it.
using MouseHandler = std::function<bool(const ControlMouseEvent&)>;
using KeyHandler = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;

// The virtual-key code of a Qt key, as key-pressed handlers compare it: 13 for Enter (either Enter
// key), 8 Backspace, 9 Tab, 27 Escape, 32 Space, the ASCII code for digits and letters (upper case);
// 0 for other keys.
int virtualKeyCode(int qtKey);
inline constexpr int kEnterKeyCode = 13;

// Setting a handler replaces the control's earlier one of that kind; a null control is ignored.
void onMousePressed(QWidget* control, MouseHandler handler);
void onMouseReleased(QWidget* control, MouseHandler handler);
void onKeyPressed(QWidget* control, KeyHandler handler);

} // namespace zorvel
