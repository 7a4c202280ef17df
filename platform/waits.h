#pragma once
// The two waits of the window thread's handlers, and the millisecond tick count. Handlers reach them
// through a Waits object, so that tests run them on virtual time; the free functions are the real ones.

#include <cstdint>

namespace zorvel {

// Sleeps the calling thread: input that arrives meanwhile is handled afterwards. What has changed on the
// windows so far is painted first (paintPendingChanges), so that what is heard during the sleep is seen.
void blockingSleep(int milliseconds);

// Keeps handling window events until the time has passed; handlers of those events run nested inside
// the caller, which goes on afterwards. A nested loop (window_lifetime.h): a window closed meanwhile is
// still there when the wait returns, and windowClosing tells the caller. Must be called on the window thread.
void waitProcessingEvents(int milliseconds);

// Paints the widgets whose look has changed since the event loop last ran, and nothing else: no input,
// timer or other event is handled. Window thread only; nothing without a GUI application.
void paintPendingChanges();

// The system's millisecond tick count: milliseconds since an arbitrary start, wrapping at 2^32.
std::uint32_t millisecondTick();

class Waits {
  public:
    virtual ~Waits() = default;
    // Both waits keep the rules above whatever the clock is: the sleep paints first, and the wait with
    // events holds a NestedLoopScope while it runs.
    void blockingSleep(int milliseconds);
    void waitProcessingEvents(int milliseconds);
    virtual std::uint32_t millisecondTick() const = 0;

  protected:
    // The clock's own part of each wait.
    virtual void sleepFor(int milliseconds) = 0;
    virtual void handleEventsFor(int milliseconds) = 0;
};

// The real waits: the free functions above. One object for the whole program.
Waits& systemWaits();

} // namespace zorvel
