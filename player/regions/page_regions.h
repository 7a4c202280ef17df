#pragma once

namespace zorvel {

class PlayerWindow;

// Reads the regions of globals.currentPage from the region table and builds their markers and
// translation labels. Not filled in yet: it loads nothing.
void loadPageRegions(PlayerWindow& window);

} // namespace zorvel
