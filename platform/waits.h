#pragma once
// The two waits of the window thread's handlers.

namespace zorvel {

// Sleeps the calling thread: nothing repaints, and input that arrives meanwhile is handled afterwards.
void blockingSleep(int milliseconds);

// Keeps handling window events until the time has passed; handlers of those events run nested inside
// the caller, which goes on afterwards. Must be called on the window thread.
void waitProcessingEvents(int milliseconds);

} // namespace zorvel
