#pragma once

namespace zorvel {

class PlayerWindow;

// The drill's judgement of a click that hit the region globals.clickedRegionId while a drill runs.
// Does nothing until the page drills exist.
void judgeDrillClick(PlayerWindow& window);

} // namespace zorvel
