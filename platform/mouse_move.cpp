/*
 * Moves a control with the mouse inside a nested event loop. moveWithMouse builds a MoveLoop,
 * which filters every widget event of the application while its QEventLoop runs. Mouse moves
 * reposition the control through follow. A left release, a move with the button up, Escape, the
 * window hiding or the control being destroyed each quit the loop, and the result then tells
 * whether the control's window goes on.
 */
#include "platform/mouse_move.h"

#include "platform/window_lifetime.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace zorvel {

namespace {

class MoveLoop : public QObject {
  public:
    MoveLoop(QWidget* control, const QPoint& pressedAt)
        : m_control(control), m_window(control->window()),
          m_grab(pressedAt - control->mapToGlobal(QPoint(0, 0))), m_start(control->pos()) {
        // Destroying the control quits the loop, so run returns instead of waiting for a release
        // that could no longer move anything.
        connect(control, &QObject::destroyed, &m_loop, &QEventLoop::quit);
    }

    void run() {
        const NestedLoopScope nested;
        // The filter sees events only while the loop runs and is removed before run returns, so
        // ordinary handling resumes after the move.
        qApp->installEventFilter(this);
        m_loop.exec();
        qApp->removeEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Taken where widgets receive them: the window below still keeps its own account of the buttons.
        if (!watched->isWidgetType()) return false;
        switch (event->type()) {
        case QEvent::Hide:
            // The control's window closing (or going out of sight) ends the move where it stands.
            if (watched == m_window) finish();
            return false;
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!(mouse->buttons() & Qt::LeftButton)) {
                finish();
                return false;
            }
            follow(mouse->globalPosition().toPoint());
            // Returning true keeps the move from reaching the widget under the pointer.
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                follow(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
                finish();
            }
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Other presses and double clicks are swallowed for as long as the move lasts.
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                // m_control turns null if the control was destroyed; then there is nothing to put
                // back.
                if (m_control) m_control->move(m_start);
                finish();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

  private:
    void follow(const QPoint& pointer) {
        if (!m_control) return;
        const QWidget* parent = m_control->parentWidget();
        // Keeps the grab offset: the pointer at (410, 305) minus a grab of (10, 5) puts the
        // top-left at (400, 300) on screen, which is then mapped into the parent's coordinates.
        const QPoint topLeft = pointer - m_grab;
        m_control->move(parent ? parent->mapFromGlobal(topLeft) : topLeft);
    }

    void finish() { m_loop.quit(); }

    QPointer<QWidget> m_control;
    QPointer<QWidget> m_window;
    QPoint m_grab; // the pressed point, in control pixels
    QPoint m_start;
    QEventLoop m_loop;
};

} // namespace

bool moveWithMouse(QWidget* control, const QPoint& pressedAt) {
    if (!control) return false;
    const QPointer<QWidget> watched(control);
    {
        MoveLoop loop(control, pressedAt);
        loop.run();
    }
    // watched is null when the control was destroyed during the loop; otherwise the window is
    // checked for having begun to close.
    return watched && !windowClosing(*watched);
}

} // namespace zorvel
