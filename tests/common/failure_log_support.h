#pragma once
// The failure log's lines, collected while a CapturedFailures lives (from any thread: the unpack logs
// from its workers).

#include "common/failure_log.h"

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvel::testing {

struct FailureLine {
    FailureArea area;
    std::string text; // UTF-8
};

class CapturedFailures {
  public:
    CapturedFailures() : m_previous(setFailureSink(&CapturedFailures::collect)) { clear(); }
    ~CapturedFailures() {
        setFailureSink(m_previous);
        clear();
    }
    CapturedFailures(const CapturedFailures&) = delete;
    CapturedFailures& operator=(const CapturedFailures&) = delete;

    // The lines so far, and none kept after.
    std::vector<FailureLine> take() {
        const std::lock_guard lock(mutex());
        return std::exchange(lines(), {});
    }

  private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<FailureLine>& lines() {
        static std::vector<FailureLine> collected;
        return collected;
    }
    static void collect(FailureArea area, std::string_view text) {
        const std::lock_guard lock(mutex());
        lines().push_back({area, std::string(text)});
    }
    static void clear() {
        const std::lock_guard lock(mutex());
        lines().clear();
    }

    FailureSink m_previous;
};

} // namespace zorvel::testing
