#pragma once
// The tool's entry routine, apart from main so that the benchmarks can start the tool on other archives.

#include <span>

namespace zorvel {

// Routes the failure log to Qt's logging, prepares the GUI runtime, opens AuthoringWindow (whose created
// event unpacks pageArchive) and runs the message loop until the last window is gone; then freeToolGlobals.
// Reports readiness for input to a starter once the loop runs. Returns 0.
int toolEntry(int& argc, char** argv, std::span<const unsigned char> pageArchive);

} // namespace zorvel
