#pragma once

namespace zorvel {

// Deletes every top-level window that is still open: after a message loop that was ended from outside,
// the windows go before the program-wide variables they use. Window thread only.
void deleteOpenWindows();

} // namespace zorvel
