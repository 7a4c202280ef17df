#pragma once
// Drawing without replacement, as the drills and the choice test shuffle their rows.

#include "common/text.h"
#include "player/player_globals.h" // TextTable

namespace zorvel {

// Moves every row of source, one at a time, to the end of the result: with m rows left,
// r := random.inRange(1, m) and row r (1-based) goes whole; the rows behind it keep their order. The
// number of draws is the number of rows at the start; the last row goes without a draw, as do the rows
// of a table of one. source is empty afterwards.
TextTable drawWithoutReplacement(TextTable& source, RandomGenerator& random);

} // namespace zorvel
