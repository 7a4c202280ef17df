#pragma once
// What the benchmarks read about their own process.

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/resource.h>

namespace zorvel::bench {

// A field of /proc/self/status in MB ("VmRSS", "VmHWM"); -1 when it cannot be read.
inline double statusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::strtod(line.c_str() + prefix.size(), nullptr) / 1024.0;
    return -1;
}

// Processor time (user and system) the process has used so far, in seconds.
inline double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace zorvel::bench
