#include "platform/window_lifetime.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace zorvel {

namespace {

// All of it lives on the window thread.
struct LifetimeState {
    int nestedLoops = 0;
    std::vector<QPointer<QWidget>> deletionsHeld;
    std::vector<const WindowLifetime*> guards;
};

LifetimeState& state() {
    static LifetimeState s;
    return s;
}

} // namespace

NestedLoopScope::NestedLoopScope() {
    ++state().nestedLoops;
}

NestedLoopScope::~NestedLoopScope() {
    LifetimeState& s = state();
    if (--s.nestedLoops > 0) return;
    // Posted from the handler that ran the outermost loop, so the event loop deletes them once that handler
    // has returned, not inside it.
    for (const QPointer<QWidget>& window : std::exchange(s.deletionsHeld, {}))
        if (window) window->deleteLater();
}

bool nestedLoopRunning() {
    return state().nestedLoops > 0;
}

WindowLifetime::WindowLifetime(QWidget* window, std::function<void()> closingSteps)
    : m_window(window), m_closingSteps(std::move(closingSteps)) {
    window->installEventFilter(this);
    state().guards.push_back(this);
}

WindowLifetime::~WindowLifetime() {
    std::erase(state().guards, this);
}

void WindowLifetime::runClosingSteps() {
    if (m_closing) return;
    m_closing = true;
    if (m_closingSteps) m_closingSteps();
}

bool WindowLifetime::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::Close) return false;
    runClosingSteps();
    // Deleted on its close, the window would go at the nested loop's next turn, under the handler that waits
    // in the loop; its deletion is asked for once the outermost loop has ended instead.
    if (nestedLoopRunning() && m_window->testAttribute(Qt::WA_DeleteOnClose)) {
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        state().deletionsHeld.emplace_back(m_window);
    }
    return false;
}

std::vector<QWidget*> guardedWindows() {
    std::vector<QWidget*> windows;
    for (const WindowLifetime* guard : state().guards)
        windows.push_back(guard->window());
    return windows;
}

bool windowClosing(const QWidget& widget) {
    const QWidget* window = widget.window();
    for (const WindowLifetime* guard : state().guards)
        if (guard->window() == window) return guard->closing();
    return false;
}

} // namespace zorvel
