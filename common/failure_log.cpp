#include "common/failure_log.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace zorvel {

namespace {
// Read by worker threads (the unpack) while the window thread may install a sink.
std::atomic<FailureSink> installedSink{nullptr};
} // namespace

FailureSink setFailureSink(FailureSink sink) {
    return installedSink.exchange(sink);
}

void logFailure(FailureArea area, std::string_view line) {
    const FailureSink sink = installedSink.load();
    if (!sink) return;
    // A statement or a name may hold line breaks; the line stays one line.
    if (line.find_first_of("\r\n") == std::string_view::npos) return sink(area, line);
    std::string folded(line);
    std::replace_if(
        folded.begin(), folded.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    sink(area, folded);
}

} // namespace zorvel
