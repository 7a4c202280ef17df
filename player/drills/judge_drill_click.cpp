#include "player/drills/judge_drill_click.h"

#include "player/window/player_window.h"

namespace zorvel {

void judgeDrillClick(PlayerWindow& window) {
    (void)window;
}

} // namespace zorvel
