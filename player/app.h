#pragma once
// The player's wiring: the one place that knows every feature. It builds PlayerWindow, connects the
// handlers of each feature to it, and runs its created event.

#include <memory>

namespace zorvel {

class PlayerWindow;
struct PlayerGlobals;

// A PlayerWindow with every feature's handlers connected and its closing steps set; not yet created.
std::unique_ptr<PlayerWindow> makePlayerWindow(PlayerGlobals& globals);

// The created event: shape, size and place, the remembered page, the database, the page or the
// cover, the regions, tool tips, voices and speech settings, in that order.
void onPlayerWindowCreated(PlayerWindow& window);

// Makes PlayerWindow without a parent, runs its created event and shows it. The window deletes
// itself when it closes.
PlayerWindow* openPlayerWindow(PlayerGlobals& globals);

} // namespace zorvel
