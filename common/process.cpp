#include "common/process.h"

#include "common/posix_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zorvel {

namespace {

// The started program finds the write end of the readiness pipe at this descriptor; it closes it once its
// event loop runs, and the starter sees the end of the pipe.
constexpr int kReadyFd = 3;
constexpr const char* kReadyFdVariable = "ZORVEL_READY_FD";
constexpr const char* kShowModeVariable = "ZORVEL_SHOW_MODE";
constexpr std::chrono::milliseconds kReadyTimeout{1000};

using detail::UniqueFd;

class SpawnFileActions {
  public:
    SpawnFileActions() { m_ok = posix_spawn_file_actions_init(&m_actions) == 0; }
    ~SpawnFileActions() {
        if (m_ok) {
            posix_spawn_file_actions_destroy(&m_actions);
        }
    }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;

    bool ok() const { return m_ok; }
    posix_spawn_file_actions_t* get() { return &m_actions; }

  private:
    posix_spawn_file_actions_t m_actions{};
    bool m_ok = false;
};

class SpawnAttributes {
  public:
    SpawnAttributes() { m_ok = posix_spawnattr_init(&m_attributes) == 0; }
    ~SpawnAttributes() {
        if (m_ok) {
            posix_spawnattr_destroy(&m_attributes);
        }
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    bool ok() const { return m_ok; }
    posix_spawnattr_t* get() { return &m_attributes; }

  private:
    posix_spawnattr_t m_attributes{};
    bool m_ok = false;
};

bool startsWithVariable(const char* entry, std::string_view name) {
    return std::strncmp(entry, name.data(), name.size()) == 0 && entry[name.size()] == '=';
}

// Each started program gets a detached thread that waits for its end, so that no ended program stays
// behind as a zombie while the starter runs on. The thread touches nothing but the process id.
void reapLater(pid_t pid) {
    try {
        std::thread([pid] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the program is reaped by no one until the starter ends, which is harmless.
    }
}

// Waits until the pipe reaches its end (the program reported readiness or ended) or the timeout passes.
void waitForReady(int readFd) {
    const auto deadline = std::chrono::steady_clock::now() + kReadyTimeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return;
        }
        pollfd entry{readFd, POLLIN, 0};
        const int rc = ::poll(&entry, 1, static_cast<int>(left.count()) + 1);
        if (rc < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (rc == 0) {
            continue; // the deadline check above ends the wait
        }
        if (entry.revents & (POLLERR | POLLNVAL)) {
            return;
        }
        char buffer[64];
        const ssize_t n = ::read(readFd, buffer, sizeof buffer);
        if (n == 0) {
            return; // end of pipe: every copy of the write end is closed
        }
        if (n < 0 && errno != EINTR && errno != EAGAIN) {
            return;
        }
        // Bytes written by the program mean nothing; keep waiting for the end.
    }
}

// The program starts with no blocked signals and SIGPIPE at its default, whatever the starter set.
void setCleanSignals(posix_spawnattr_t* attributes, short extraFlags) {
    sigset_t emptyMask;
    sigset_t defaults;
    sigemptyset(&emptyMask);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(attributes, &emptyMask);
    posix_spawnattr_setsigdefault(attributes, &defaults);
    posix_spawnattr_setflags(attributes,
                             static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | extraFlags));
}

// The starter's environment without our two variables, then the given entries. The pointers stay valid
// while environ and extra are unchanged.
std::vector<char*> childEnvironment(const std::vector<std::string>& extra) {
    std::vector<char*> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        if (!startsWithVariable(*entry, kReadyFdVariable) && !startsWithVariable(*entry, kShowModeVariable)) {
            environment.push_back(*entry);
        }
    }
    for (const std::string& entry : extra) {
        environment.push_back(const_cast<char*>(entry.c_str()));
    }
    environment.push_back(nullptr);
    return environment;
}

} // namespace

bool isExecutableFile(const std::filesystem::path& file) {
    const std::string& name = file.native();
    struct stat info {};
    return !name.empty() && ::access(name.c_str(), X_OK) == 0 && ::stat(name.c_str(), &info) == 0 &&
           S_ISREG(info.st_mode);
}

bool startProgram(const std::filesystem::path& program, ShowMode mode) {
    const std::string file = program.native();
    if (!isExecutableFile(file)) {
        return false;
    }

    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);
    if (writeEnd.get() == kReadyFd) {
        // dup2 onto itself would keep close-on-exec set; move the write end away first.
        const int moved = ::fcntl(writeEnd.get(), F_DUPFD_CLOEXEC, kReadyFd + 1);
        if (moved < 0) {
            return false;
        }
        writeEnd.reset(moved);
    }

    SpawnFileActions actions;
    SpawnAttributes attributes;
    if (!actions.ok() || !attributes.ok() ||
        posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), kReadyFd) != 0) {
        return false;
    }
    setCleanSignals(attributes.get(), 0);

    // The starter's environment with our two variables replaced.
    const std::vector<std::string> ours = {std::string(kReadyFdVariable) + "=" + std::to_string(kReadyFd),
                                           std::string(kShowModeVariable) + "=" +
                                               (mode == ShowMode::Hidden ? "hidden" : "normal")};
    std::vector<char*> environment = childEnvironment(ours);

    // The path is the whole command line: one argument, no shell.
    char* arguments[] = {const_cast<char*>(file.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, file.c_str(), actions.get(), attributes.get(), arguments, environment.data()) !=
        0) {
        return false;
    }
    reapLater(pid);

    writeEnd.reset();
    waitForReady(readEnd.get());
    return true;
}

pid_t startDetachedProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    const std::string file = program.native();
    if (!isExecutableFile(file)) {
        return -1;
    }
    SpawnFileActions actions;
    SpawnAttributes attributes;
    if (!actions.ok() || !attributes.ok()) {
        return -1;
    }
    // No terminal, no window, nothing of the starter's open files: it must not hold the starter's
    // descriptors (an X connection, a lock) after the starter has ended.
    if (posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0) != 0 ||
        posix_spawn_file_actions_addopen(actions.get(), 1, "/dev/null", O_WRONLY, 0) != 0 ||
        posix_spawn_file_actions_adddup2(actions.get(), 1, 2) != 0 ||
        posix_spawn_file_actions_addclosefrom_np(actions.get(), 3) != 0) {
        return -1;
    }
    // A session of its own: a signal to the starter's process group or a hang-up of its terminal does
    // not reach it.
    setCleanSignals(attributes.get(), POSIX_SPAWN_SETSID);
    std::vector<char*> environment = childEnvironment({});

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(file.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, file.c_str(), actions.get(), attributes.get(), argv.data(), environment.data()) !=
        0) {
        return -1;
    }
    reapLater(pid);
    return pid;
}

void reportReadyForInput() {
    static std::atomic<bool> reported{false};
    if (reported.exchange(true)) {
        return;
    }
    const char* value = std::getenv(kReadyFdVariable);
    if (!value) {
        return;
    }
    char* end = nullptr;
    errno = 0;
    const long fd = std::strtol(value, &end, 10);
    const bool valid = errno == 0 && end != value && *end == '\0' && fd >= 0 && fd <= 65535;
    ::unsetenv(kReadyFdVariable); // programs started from here must not hold the starter's pipe
    if (!valid) {
        return;
    }
    // Only the write end of a pipe is ours to close; anything else at that number belongs to the program.
    struct stat info {};
    const int flags = ::fcntl(static_cast<int>(fd), F_GETFL);
    if (flags != -1 && (flags & O_ACCMODE) == O_WRONLY && ::fstat(static_cast<int>(fd), &info) == 0 &&
        S_ISFIFO(info.st_mode)) {
        ::close(static_cast<int>(fd));
    }
}

ShowMode requestedShowMode() {
    const char* value = std::getenv(kShowModeVariable);
    return value && std::string_view(value) == "hidden" ? ShowMode::Hidden : ShowMode::Normal;
}

} // namespace zorvel
