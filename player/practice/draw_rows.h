#pragma once
// Drawing without replacement, as the drills and the choice test shuffle their rows.

#include "common/text.h" // RandomGenerator

#include <iterator>
#include <utility>
#include <vector>

namespace zorvel {

// Moves every row of source, one at a time, to the end of the result: with m rows left,
// r := random.inRange(1, m) and row r (1-based) goes whole; the rows behind it keep their order. The
// number of draws is the number of rows at the start; the last row goes without a draw, as do the rows
// of a table of one. source is empty afterwards.
template <typename Row>
std::vector<Row> drawWithoutReplacement(std::vector<Row>& source, RandomGenerator& random) {
    std::vector<Row> drawn;
    const std::size_t n = source.size();
    drawn.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int m = static_cast<int>(source.size());
        const int r = random.inRange(1, m);
        const auto row = std::next(source.begin(), r - 1);
        drawn.push_back(std::move(*row));
        source.erase(row);
    }
    return drawn;
}

} // namespace zorvel
