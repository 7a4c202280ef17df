#pragma once
// The demo's unit animations: one small SWF movie per file of the animation table, a title card in the
// unit's colour with a ball bouncing below it, so that a real SWF player shows something alive.

#include <cstdint>
#include <vector>

namespace zorvel::content {

inline constexpr int kAnimationWidth = 550; // pixels
inline constexpr int kAnimationHeight = 400;
inline constexpr int kAnimationFrames = 48;

// unit 1..5; indexInUnit 1-based (shown as dots on the card); colour 0xRRGGBB; textBars 1..3 bars of
// "title" on the card, so that the files of one unit differ. The same arguments give the same bytes.
std::vector<std::uint8_t> unitAnimation(int unit, int indexInUnit, unsigned colour, int textBars);

} // namespace zorvel::content
