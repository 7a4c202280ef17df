/*
 * Shuffles a table by drawing its rows one at a time, moving each drawn row to the end of the
 * result.
 */
#include "player/drills/draw_rows.h"

#include <iterator>
#include <utility>

namespace zorvel {

TextTable drawWithoutReplacement(TextTable& source, RandomGenerator& random) {
    TextTable drawn;
    const std::size_t n = source.size();
    drawn.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int m = static_cast<int>(source.size());
        // r is 1-based: with 3 rows left and r = 2, the middle row moves.
        const int r = random.inRange(1, m);
        const auto row = std::next(source.begin(), r - 1);
        drawn.push_back(std::move(*row));
        source.erase(row);
    }
    return drawn;
}

} // namespace zorvel
