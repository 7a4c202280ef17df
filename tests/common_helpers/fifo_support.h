#pragma once
// A FIFO in place of a content file: a reader that opens it the blocking way waits for a writer for ever.
// callWithFifo runs such a reader on a thread of its own, so that a faulty reader fails the test instead
// of hanging it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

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

// Runs call with fifo in the place of a file it reads and gives its result. When call has not returned
// within the (generous) deadline, the test fails, a writer is opened and closed so that a blocked open goes
// on, and the result is still waited for.
template <typename Result>
Result callWithFifo(const std::filesystem::path& fifo, const std::string& what, std::function<Result()> call,
                    std::chrono::seconds deadline = std::chrono::seconds(10)) {
    std::packaged_task<Result()> task(std::move(call));
    std::future<Result> result = task.get_future();
    std::thread thread(std::move(task));
    if (result.wait_for(deadline) != std::future_status::ready) {
        ADD_FAILURE() << what << " waited for a writer of " << fifo;
        for (int i = 0;
             i < 100 && result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready; ++i) {
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
    }
    thread.join();
    return result.get();
}

} // namespace zorvel::testing
