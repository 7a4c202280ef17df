#pragma once
// The two page drills of PlayerWindow: 超级按钮_听音找词 (ListenFindWord) and 超级按钮_看中找英
// (SeeChineseFindEnglish) start them, buildDrill draws the page's regions into drillItems, and the click
// road hands every click that hits a region to judgeDrillClick (judge_drill_click.h).

namespace zorvel {

class PlayerWindow;

void onListenFindWordButtonClicked(PlayerWindow& window);
void onSeeChineseFindEnglishButtonClicked(PlayerWindow& window);

// Draws pageRegions, as loaded last, into drillItems with the player's generator (drillItemCount,
// currentItem := 1) and presents item 1 in the current mode. A page without regions has no item 1: in a
// drill mode the learner is told so and the player returns to point reading.
void buildDrill(PlayerWindow& window);

// Connects the two start buttons.
void connectDrills(PlayerWindow& window);

} // namespace zorvel
