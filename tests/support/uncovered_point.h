#pragma once
// Where a region of a page can be clicked: a click hits a region when it lies strictly inside, and of
// the regions that hold it the one with the lowest ID wins. Shared by the content tests and the drill
// runs over the demo content.

#include "common/records.h"

#include <optional>
#include <utility>
#include <vector>

namespace zorvel::testing {

// A point that the click rule gives to regions[index], the regions standing in ascending ID order:
// strictly inside it and strictly inside none before it. None when the region can never be clicked.
// Coverage by the earlier regions changes only at their edges, so it is enough to try the region's
// middle, the first pixel inside it and the earlier regions' edges.
inline std::optional<std::pair<int, int>> uncoveredPoint(const std::vector<RegionRect>& regions,
                                                         std::size_t index) {
    const RegionRect& own = regions.at(index);
    auto inside = [](const RegionRect& r, int x, int y) {
        return r.X1 < x && x < r.X2 && r.Y1 < y && y < r.Y2;
    };
    std::vector<int> xs{own.X1 + (own.X2 - own.X1) / 2, own.X1 + 1};
    std::vector<int> ys{own.Y1 + (own.Y2 - own.Y1) / 2, own.Y1 + 1};
    for (std::size_t i = 0; i < index; ++i) {
        xs.insert(xs.end(), {regions[i].X1, regions[i].X2});
        ys.insert(ys.end(), {regions[i].Y1, regions[i].Y2});
    }
    for (int y : ys) {
        for (int x : xs) {
            if (!inside(own, x, y)) continue;
            bool covered = false;
            for (std::size_t i = 0; i < index && !covered; ++i)
                covered = inside(regions[i], x, y);
            if (!covered) return std::pair{x, y};
        }
    }
    return std::nullopt;
}

} // namespace zorvel::testing
