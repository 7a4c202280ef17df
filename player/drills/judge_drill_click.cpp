#include "player/drills/judge_drill_click.h"

#include "player/drills/drill_rules.h"
#include "player/practice/carry_out_steps.h"
#include "player/window/player_window.h"

namespace zorvel {

void judgeDrillClick(PlayerWindow& window, const PageRegion& clicked) {
    const PlayerGlobals& g = window.globals();
    // Decided whole before the wait: the blocking wait runs no nested handler that could change it.
    carryOutSteps(window, drillClickSteps(g.drillItems, g.currentItem, clicked));
}

} // namespace zorvel
