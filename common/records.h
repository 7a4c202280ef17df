#pragma once

#include "common/text.h"

namespace zorvel {

// Client pixels of the page picture box (990 x 671), origin top-left, y downward.
struct RegionRect {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
};

// A point hits a region when it lies strictly inside.
constexpr bool regionContains(const RegionRect& r, int x, int y) {
    return r.X1 < x && x < r.X2 && r.Y1 < y && y < r.Y2;
}

// One row of table 点读_听英点英_表. Texts are GBK.
struct RegionRow {
    int ID = 0;
    int unit = 0;    // 单元, 0 when empty
    double page = 0; // 课文页码
    Text serial;     // 序号
    Text english;    // 英文
    Text chinese;    // 中文
    Text mp3;
    RegionRect rect;
    Text startTime; // 开始时间, "[mm:ss.xx]"
    Text endTime;   // 结束时间
};

} // namespace zorvel
