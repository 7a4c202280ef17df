#include "player/regions/page_regions.h"

#include "player/window/player_window.h"

namespace zorvel {

void loadPageRegions(PlayerWindow& window) {
    // The region markers and translation labels come with the page-regions feature; until then the
    // page has no clickable regions.
    (void)window;
}

} // namespace zorvel
