#include "platform/window_thread.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <future>
#include <mutex>

namespace zorvel {

struct WindowThreadGate::Handle::State {
    std::mutex mutex;
    QObject* context = nullptr; // cleared under mutex when the gate closes
};

WindowThreadGate::WindowThreadGate(QObject* context) {
    m_handle.m_state = std::make_shared<Handle::State>();
    m_handle.m_state->context = context;
}

WindowThreadGate::~WindowThreadGate() {
    std::lock_guard lock(m_handle.m_state->mutex);
    m_handle.m_state->context = nullptr;
}

bool WindowThreadGate::Handle::run(std::function<void()> work) const {
    if (!m_state || !work) return false;
    std::future<void> done;
    bool onWindowThread = false;
    {
        std::lock_guard lock(m_state->mutex);
        QObject* context = m_state->context;
        if (!context) return false;
        onWindowThread = context->thread() == QThread::currentThread();
        if (!onWindowThread) {
            // The promise travels with the queued call. If the context dies before the call runs, Qt
            // destroys the call unrun, the promise breaks and the worker wakes instead of waiting for ever.
            auto promise = std::make_shared<std::promise<void>>();
            done = promise->get_future();
            auto state = m_state;
            QMetaObject::invokeMethod(
                context,
                [state, promise, work]() {
                    bool open = false;
                    {
                        std::lock_guard inner(state->mutex);
                        open = state->context != nullptr;
                    }
                    if (open) work();
                    promise->set_value();
                },
                Qt::QueuedConnection);
        }
    }
    if (onWindowThread) {
        work(); // outside the lock: the work may use the gate again or close it
        return true;
    }
    try {
        done.get();
    } catch (const std::future_error&) {
        return false;
    }
    std::lock_guard lock(m_state->mutex);
    return m_state->context != nullptr;
}

} // namespace zorvel
