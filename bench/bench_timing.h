#pragma once
// Timing helpers of the benchmarks.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <time.h>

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

// Wall time and the process's processor time (every thread's) that work takes, in milliseconds: work spread
// over threads shows as processor time above its wall time.
struct WallAndCpu {
    double wallMs = 0;
    double cpuMs = 0;
};

inline double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline WallAndCpu timeWallAndCpu(const std::function<void()>& work) {
    const double cpuStart = processCpuMs();
    const double wall = timeMs(work);
    return {wall, processCpuMs() - cpuStart};
}

// The "--runs N" option, runs when it is not given; 0 after printing the usage for anything else.
inline int runsOption(int argc, char** argv, int runs) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--runs N]\n", argv[0]);
            return 0;
        }
    }
    return runs;
}

} // namespace zorvel::bench
