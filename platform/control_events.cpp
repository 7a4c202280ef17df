/*
 * Keeps at most one event filter per control and stores that control's press, release and key
 * handlers on it. Each on… call finds or creates the filter and replaces one handler. The filter
 * turns Qt mouse events into ControlMouseEvent values in client coordinates. Whatever the handler
 * returns is passed back to Qt, so true stops the control from seeing the event.
 */
#include "platform/control_events.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>

namespace zorvel {

namespace {

// The filter is a QObject child of the control, so it is destroyed with the control and needs no
// separate owner.
class ControlEventFilter : public QObject {
  public:
    explicit ControlEventFilter(QWidget* control) : QObject(control) {
        setObjectName(QString::fromLatin1(kName));
        control->installEventFilter(this);
    }

    // Finding the existing filter by object name among direct children lets all three handlers
    // share one filter. Without this, each call would install another filter and a replaced
    // handler would still fire from the earlier one.
    static ControlEventFilter* of(QWidget* control) {
        if (auto* existing = control->findChild<ControlEventFilter*>(QString::fromLatin1(kName),
                                                                     Qt::FindDirectChildrenOnly))
            return existing;
        return new ControlEventFilter(control);
    }

    MouseHandler pressed;
    MouseHandler released;
    KeyHandler keyPressed;

  protected:
    // A double click reaches the pressed handler with doubleClick set. Any event with no handler
    // set returns false, so the control still handles it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return pressed && pressed(mouseEvent(watched, event));
        case QEvent::MouseButtonRelease:
            return released && released(mouseEvent(watched, event));
        case QEvent::KeyPress:
            if (keyPressed) {
                const auto* key = static_cast<QKeyEvent*>(event);
                return keyPressed(key->key(), key->modifiers());
            }
            return false;
        default:
            return false;
        }
    }

  private:
    static constexpr const char* kName = "zorvelControlEvents";

    // For a QFrame the contents rectangle's top-left is subtracted. For a 2-pixel border, a press
    // at (10.7, 5) gives x = 10 - 2 = 8 and y = 5 - 2 = 3. floor rather than truncation maps -0.5
    // to -1, not 0.
    static ControlMouseEvent mouseEvent(QObject* watched, QEvent* event) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QPoint origin;
        if (const auto* frame = qobject_cast<const QFrame*>(watched))
            origin = frame->contentsRect().topLeft();
        const QPointF at = mouse->position();
        ControlMouseEvent result;
        result.x = static_cast<int>(std::floor(at.x())) - origin.x();
        result.y = static_cast<int>(std::floor(at.y())) - origin.y();
        result.button = mouse->button();
        result.doubleClick = event->type() == QEvent::MouseButtonDblClick;
        result.globalPosition = mouse->globalPosition().toPoint();
        return result;
    }
};

} // namespace

int virtualKeyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    default:
        break;
    }
    // Qt numbers these keys by their ASCII codes, as the virtual-key codes do.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    // Keys outside the mapped set give 0, which matches no code a handler compares against.
    return 0;
}

// The filter is created only for a non-null control, so passing null creates nothing.
void onMousePressed(QWidget* control, MouseHandler handler) {
    if (control) ControlEventFilter::of(control)->pressed = std::move(handler);
}

void onMouseReleased(QWidget* control, MouseHandler handler) {
    if (control) ControlEventFilter::of(control)->released = std::move(handler);
}

void onKeyPressed(QWidget* control, KeyHandler handler) {
    if (control) ControlEventFilter::of(control)->keyPressed = std::move(handler);
}

} // namespace zorvel
