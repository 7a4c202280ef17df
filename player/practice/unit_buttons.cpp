/*
 * Holds the six unit button pairs of the two tabs in one constant table and builds the GBK texts
 * both tabs show; each conversion to GBK runs once, on the first call, through a function-local
 * static.
 */
#include "player/practice/unit_buttons.h"

#include "player/window/player_controls.h"

#include <array>

namespace zorvel {

namespace c = player_controls;

namespace {

constexpr std::array<UnitButtons, 6> kUnitButtons{{
    {"1", c::图形按钮_单元_选择_1, c::图形按钮_单元_单词_1},
    {"2", c::图形按钮_单元_选择_2, c::图形按钮_单元_单词_2},
    {"3", c::图形按钮_单元_选择_3, c::图形按钮_单元_单词_3},
    {"4", c::图形按钮_单元_选择_4, c::图形按钮_单元_单词_4},
    {"5", c::图形按钮_单元_选择_5, c::图形按钮_单元_单词_5},
    {"6", c::图形按钮_单元_选择_6, c::图形按钮_单元_单词_6},
}};

} // namespace

std::span<const UnitButtons> unitButtons() {
    return kUnitButtons;
}

Text testUnitCaption(std::string_view unit) {
    static const Text before = utf8ToGbk("现在正测试第 ");
    static const Text after = utf8ToGbk(" 单元");
    // For unit "3" this gives the GBK prefix, the bytes of "3", then the GBK suffix; the unit text
    // itself does not go through utf8ToGbk.
    return before + Text(unit) + after;
}

const Text& noWordsToTrainText() {
    static const Text text = utf8ToGbk("本页没有相应单词,不用训练!");
    return text;
}

} // namespace zorvel
