#pragma once
// The one background thread that unpacks the page archive at start-up. Nobody waits for it while the
// program runs; the object joins it when it is destroyed at exit, so the process never ends while the
// thread is still writing page images.

#include <functional>
#include <thread>

namespace zorvel {

class BackgroundUnpack {
  public:
    BackgroundUnpack() = default;
    ~BackgroundUnpack();
    BackgroundUnpack(const BackgroundUnpack&) = delete;
    BackgroundUnpack& operator=(const BackgroundUnpack&) = delete;

    // Starts work on its own thread; later calls start nothing. False when nothing was started.
    bool start(std::function<void()> work);
    bool started() const { return m_started; }
    void join();

  private:
    std::thread m_thread;
    bool m_started = false;
};

} // namespace zorvel
