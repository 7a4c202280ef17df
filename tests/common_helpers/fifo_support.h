#pragma once
// A FIFO in place of a content file: a reader that opens it the blocking way waits for a writer for ever.
// callWithFifo runs such a reader under a watchdog, so that a faulty reader fails the test instead of
// hanging it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvel::testing {

// Makes a FIFO at path, replacing a file there; false when it cannot be made.
inline bool makeFifo(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// Runs call on this thread (widgets stay on theirs) with fifo in the place of a file it reads, and gives
// its result. When call has not returned within the generous deadline, the test fails and a watchdog opens
// and closes the FIFO for writing until it does, so that a blocked open goes on and the test ends.
template <typename Call>
auto callWithFifo(const std::filesystem::path& fifo, const std::string& what, Call call,
                  std::chrono::seconds deadline = std::chrono::seconds(10)) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::atomic<bool> waited = false;
    std::thread watchdog([&] {
        if (finished.wait_for(deadline) == std::future_status::ready) return;
        waited = true;
        do {
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        } while (finished.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready);
    });
    auto result = call();
    done.set_value();
    watchdog.join();
    if (waited) ADD_FAILURE() << what << " waited for a writer of " << fifo;
    return result;
}

} // namespace zorvel::testing
