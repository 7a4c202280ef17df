#pragma once
// Medians and spreads of timed runs, printed the same way by every benchmark.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace zorvel::bench {

inline double ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Spread {
    double median = 0;
    double p90 = 0;
    double largest = 0;
};

inline Spread spreadOf(std::vector<double> values) {
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.p90 = values[static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(n))) - 1];
    s.largest = values.back();
    return s;
}

// One line: what, median, p90 and largest in ms; with a target, whether the median meets it.
inline void printSpread(const char* what, const std::vector<double>& values, double target = 0) {
    const Spread s = spreadOf(values);
    std::printf("%-58s median %7.3f ms, p90 %7.3f ms, largest %7.3f ms (n=%zu)", what, s.median, s.p90,
                s.largest, values.size());
    if (target > 0) std::printf("  target < %.0f ms%s", target, s.median < target ? "" : "  MISSED");
    std::printf("\n");
}

} // namespace zorvel::bench
