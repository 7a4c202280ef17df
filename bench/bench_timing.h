#pragma once
// Timing helpers of the benchmarks.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace zorvel::bench {

// The median (the upper one of an even count); 0 for no values.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Milliseconds that work takes, on the steady clock.
inline double timeMs(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace zorvel::bench
