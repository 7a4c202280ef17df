#pragma once
// The unit choice test on the tab 选择 of 选择夹_单元测试: its start (超级按钮_简单测试, which lies below
// the visible window, and Ctrl+T anywhere in PlayerWindow), the six unit buttons, the option labels and
// the marks read from the mark image group "\gif\正误图片组.eil".

#include "common/image_list.h"
#include "platform/control_name.h"
#include "player/choice_test/choice_rules.h"

#include <string_view>

namespace zorvel {

class PlayerWindow;

// The key of the test's start in PlayerWindow: Ctrl+T.
inline constexpr const char* kChoiceTestShortcut = "Ctrl+T";

void onChoiceTestButtonClicked(PlayerWindow& window);
// The unit button of unit "1" to "6" (onChoiceUnit1ButtonClicked to onChoiceUnit6ButtonClicked).
void onChoiceUnitButtonClicked(PlayerWindow& window, std::string_view unit);
// Reads the questions of testUnit (the unit a bound parameter), draws their order with the player's
// generator and shows question 1.
void loadChoiceTest(PlayerWindow& window);
// A left press on 标签_选择A, 标签_选择B or 标签_选择C: judges the letter of that option of the current
// question and gives the feedback; events handled during its processed waits run nested.
void onOptionLabelMousePressed(PlayerWindow& window, ChoiceOption option);

// Connects the start button, Ctrl+T, the unit buttons and the option labels.
void connectChoiceTest(PlayerWindow& window);

} // namespace zorvel
