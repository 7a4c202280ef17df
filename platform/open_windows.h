#pragma once

namespace zorvel {

// Closes every window as a click on its close button would, so that the closing steps of each run, the
// guarded windows (window_lifetime.h) that are not shown yet included; when no window is shown the message
// loop is ended instead. For requests from outside to end the program.
void closeOpenWindows();

// Deletes every top-level window that is still open: after a message loop that was ended from outside,
// the windows go before the program-wide variables they use. Window thread only.
void deleteOpenWindows();

} // namespace zorvel
