#pragma once
// Windows that close while one of their handlers is suspended in a nested loop of the window thread.
//
// A handler that waits with events, moves a control with the mouse, shows a message box or a modal window
// runs a nested loop, and events handled in it may close the handler's own window (a click on an exit
// button, a request from outside to end the program). The handler still holds the window when the loop
// returns. So a guarded window that closes runs its closing steps at once and is hidden, as ever, but its
// deletion waits until the outermost nested loop has returned and control is back in the event loop; the
// resumed handler asks windowClosing and returns without touching the window any further.
//
// Every nested loop of the programs holds a NestedLoopScope while it runs: the waits (waits.h), the modal
// move (mouse_move.h), the message box (message_box.h) and the modal windows. Window thread only.

#include <QObject>

#include <functional>
#include <vector>

class QWidget;

namespace zorvel {

// Held while a nested loop runs. When the outermost one ends, the windows whose deletion waited are handed
// back to the event loop: they go once the handler that ran the loop has returned.
class NestedLoopScope {
  public:
    NestedLoopScope();
    ~NestedLoopScope();
    NestedLoopScope(const NestedLoopScope&) = delete;
    NestedLoopScope& operator=(const NestedLoopScope&) = delete;
};

// True while at least one nested loop runs.
bool nestedLoopRunning();

// The guard of one top-level window, a member of the window. From its construction on, a close of the
// window (however asked: a button, closeOpenWindows, the window manager) runs closingSteps once, before
// the window hides; the deletion that the close asks for (WA_DeleteOnClose) is held back while a nested loop
// runs. The window's destructor calls runClosingSteps, so that a window deleted without being closed runs
// them too, still once. The window must accept every close, and is deleted only through its close or
// directly (never by a deleteLater of its own).
class WindowLifetime : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowLifetime)
  public:
    WindowLifetime(QWidget* window, std::function<void()> closingSteps);
    ~WindowLifetime() override;

    // Runs the closing steps unless they have run; the window counts as closing from then on.
    void runClosingSteps();
    bool closing() const { return m_closing; }
    QWidget* window() const { return m_window; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_window;
    std::function<void()> m_closingSteps;
    bool m_closing = false;
};

// The windows that have a guard, shown or not: a window being built when the program is asked to end is not
// shown yet, and must close all the same.
std::vector<QWidget*> guardedWindows();

// Whether the window that widget belongs to has begun to close: its closing steps have run, and it is gone
// or will go once control is back in the event loop. A handler resumed after a nested loop returns at once
// when this is true. False for a window without a guard.
bool windowClosing(const QWidget& widget);

} // namespace zorvel
