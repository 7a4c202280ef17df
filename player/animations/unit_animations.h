#pragma once
// The unit animations: the button 超级按钮_单元动画 opens the list 列表框_flash动画 of the current unit's
// Flash files right above itself and closes it again; a pick plays the file in an outside player through
// the Flash-playing library and moves that player's window beside the page. The button's caption is the
// list's only state: exactly "单元动画" is closed, anything else ("关闭列表") open.

#include <string_view>

namespace zorvel {

class PlayerWindow;

// Every animation window's title contains this; the player finds the window by it.
inline constexpr std::string_view kFlashPlayerTitle = "Adobe Flash Player 11";
// Where the animation window's outer top-left corner goes: this far right of and below PlayerWindow's
// top-left corner, so that it lies over the left page, clear of the window's edge.
inline constexpr int kAnimationWindowOffsetX = 185;
inline constexpr int kAnimationWindowOffsetY = 5;

// 超级按钮_单元动画 clicked: empties the list, then opens it with the current page's unit, or closes it.
void onAnimationsButtonClicked(PlayerWindow& window);
// An item of 列表框_flash动画 picked: plays it, closes the list, moves the player's window.
void onAnimationListItemSelected(PlayerWindow& window);

// Connects the button and the list.
void connectUnitAnimations(PlayerWindow& window);

} // namespace zorvel
