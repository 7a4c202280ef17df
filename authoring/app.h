#pragma once
// The authoring tool put together: its window with the handlers of every feature connected.

#include <span>

namespace zorvel {

class AuthoringWindow;
struct ToolGlobals;

// Connects the window's own handlers (page picked, exit) and those of the corner markers, the region list
// and the help.
void connectAuthoringWindow(AuthoringWindow& window);

// Creates AuthoringWindow, connects its handlers, runs its created event and shows it. pageArchive: the
// page archive the program carries; it must outlive the window.
AuthoringWindow* openAuthoringWindow(ToolGlobals& globals, std::span<const unsigned char> pageArchive);

} // namespace zorvel
