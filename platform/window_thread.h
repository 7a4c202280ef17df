#pragma once
// Work that a worker thread hands to the window thread: the worker waits for each piece while the
// window thread stays free (a blocking queued call). A worker never touches a widget itself.

#include <functional>
#include <memory>

class QObject;

namespace zorvel {

class WindowThreadGate {
  public:
    // context: an object living on the window thread; the gate closes when the gate is destroyed.
    explicit WindowThreadGate(QObject* context);
    ~WindowThreadGate();
    WindowThreadGate(const WindowThreadGate&) = delete;
    WindowThreadGate& operator=(const WindowThreadGate&) = delete;

    // A handle that workers keep; it stays safe to use after the gate has closed.
    class Handle {
      public:
        // Runs work on the window thread and waits until it has run. Called on the window thread itself,
        // it runs work at once. False (work not run) once the gate has closed.
        bool run(std::function<void()> work) const;

      private:
        friend class WindowThreadGate;
        struct State;
        std::shared_ptr<State> m_state;
    };

    Handle handle() const { return m_handle; }

  private:
    Handle m_handle;
};

} // namespace zorvel
