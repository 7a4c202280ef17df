#pragma once

#include "common/text.h"

namespace zorvel {

// Client pixels of the page picture box (990 x 671), origin top-left, y downward.
struct RegionRect {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;

    friend bool operator==(const RegionRect&, const RegionRect&) = default;
};

// A point hits a region when it lies strictly inside.
constexpr bool regionContains(const RegionRect& r, int x, int y) {
    return r.X1 < x && x < r.X2 && r.Y1 < y && y < r.Y2;
}

// One row of table 点读_听英点英_表 as the two programs read it (see common/region_table.h). Texts are GBK.
// The integer columns come through the integer read (NULL reads as 0); every column also comes through the
// text read (NULL reads as ""), because the authoring tool lists them as text and the player compares
// X2 and Y2 only after converting their number text ("345.00000000").
struct RegionRow {
    int ID = 0;
    int unit = 0; // 单元
    int X1 = 0;
    int Y1 = 0;
    Text idText;
    Text unitText;
    Text page;   // 课文页码
    Text serial; // 序号
    Text english;
    Text chinese;
    Text mp3;
    Text x1Text;
    Text y1Text;
    Text X2;
    Text Y2;
    Text startTime; // 开始时间, "[mm:ss.xx]"
    Text endTime;   // 结束时间
};

} // namespace zorvel
