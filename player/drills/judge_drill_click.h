#pragma once

#include "player/player_globals.h"

namespace zorvel {

class PlayerWindow;

// The drill's judgement of a click that hit the region clicked while a drill runs:
// "\sound\ok.mp3" or "\sound\err.mp3", the blocking 2000 ms wait (clicks made meanwhile are handled
// afterwards, against the item current then), then the next item, the same one again, or after the
// last the end sound and point reading. A currentItem outside drillItems (the choice test shares it)
// is not judged: the drill is left without a sound.
void judgeDrillClick(PlayerWindow& window, const PageRegion& clicked);

} // namespace zorvel
