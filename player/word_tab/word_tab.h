#pragma once
// The word tab (tab 单词 of 选择夹_单元测试): six unit buttons that start a page drill in the current mode
// and a dictation over its items, the answer check behind 按钮_单词测试_判断 and Enter in
// 编辑框_单词英文, and the question of 超级按钮_单词听写.

#include <string_view>

namespace zorvel {

class PlayerWindow;

// The unit button of unit "1" to "6" (onWordUnit1ButtonClicked to onWordUnit6ButtonClicked).
void onWordUnitButtonClicked(PlayerWindow& window, std::string_view unit);
// wordItems := the drill's items as buildDrill left them; the first item's Chinese and sound.
void startWordDictation(PlayerWindow& window);
// A key pressed in 编辑框_单词英文, as a key code of the window system (13 is Enter): Enter runs the
// check, other keys are not acted on.
void onDictationEditKeyPressed(PlayerWindow& window, int keyCode);
// The answer check: the entry against the English of word item currentWordItem.
void onDictationCheckButtonClicked(PlayerWindow& window);
// A Yes/No question about a separate word-practice program; Yes opens its web page.
void onDictationButtonClicked(PlayerWindow& window);

// Connects the unit buttons, the entry's keys, the answer button and 超级按钮_单词听写.
void connectWordTab(PlayerWindow& window);

} // namespace zorvel
