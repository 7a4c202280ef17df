#pragma once
// Waiting for something another thread (the audio device, the speech engine) does.

#include <chrono>
#include <functional>
#include <thread>

namespace zorvel::testing {

// Polls until condition holds or the deadline passes; generous deadlines keep a loaded machine from failing.
inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds deadline = std::chrono::seconds(15)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

} // namespace zorvel::testing
