#pragma once
// What the two tabs of 选择夹_单元测试 share: the unit buttons of both, the unit caption, and the
// message of a page without words to train, which the listening drill and the dictation both give.
// Texts are GBK.

#include "common/text.h"
#include "platform/control_name.h"

#include <span>
#include <string_view>

namespace zorvel {

// The unit buttons of both tabs, unit by unit: the choice test's (图形按钮_单元_选择_N, handlers
// onChoiceUnitNButtonClicked) and the word tab's (图形按钮_单元_单词_N, onWordUnitNButtonClicked).
struct UnitButtons {
    const char* unit; // "1" to "6"
    ControlName choice;
    ControlName word;
};
// Units 1 to 6 in order.
std::span<const UnitButtons> unitButtons();

// "现在正测试第 " + unit + " 单元", the unit caption of both tabs.
Text testUnitCaption(std::string_view unit);

// "本页没有相应单词,不用训练!"
const Text& noWordsToTrainText();

} // namespace zorvel
