#pragma once
// The two waits of the window thread's handlers, and the millisecond tick count. Handlers reach them
// through a Waits object, so that tests run them on virtual time; the free functions are the real ones.

#include <cstdint>

namespace zorvel {

// Sleeps the calling thread: nothing repaints, and input that arrives meanwhile is handled afterwards.
void blockingSleep(int milliseconds);

// Keeps handling window events until the time has passed; handlers of those events run nested inside
// the caller, which goes on afterwards. Must be called on the window thread.
void waitProcessingEvents(int milliseconds);

// The system's millisecond tick count: milliseconds since an arbitrary start, wrapping at 2^32.
std::uint32_t millisecondTick();

class Waits {
  public:
    virtual ~Waits() = default;
    virtual void blockingSleep(int milliseconds) = 0;
    virtual void waitProcessingEvents(int milliseconds) = 0;
    virtual std::uint32_t millisecondTick() const = 0;
};

// The real waits: the free functions above. One object for the whole program.
Waits& systemWaits();

} // namespace zorvel
