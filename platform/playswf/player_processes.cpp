#include "platform/playswf/player_processes.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <signal.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace zorvel::flash {

namespace {

// Process trees of players are shallow; a longer chain of parents is a loop or not ours.
constexpr int kMaxAncestorSteps = 64;

struct ProcessStat {
    pid_t parent = 0;
    pid_t session = 0;
};

// The text of a file under /proc by plain reads, empty when it cannot be read: the process may end
// between the open and the read, which then fails with ESRCH (a file stream would throw from it).
std::string readProcFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return got < 0 ? std::string() : text;
}

std::optional<ProcessStat> readStat(pid_t pid) {
    const std::string stat = readProcFile("/proc/" + std::to_string(pid) + "/stat");
    if (stat.empty()) return std::nullopt;
    // The command name in parentheses may hold blanks and parentheses: the fields follow the last ')'.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    char state = 0;
    pid_t group = 0;
    ProcessStat result;
    if (!(fields >> state >> result.parent >> group >> result.session)) return std::nullopt;
    return result;
}

bool isDescendantOf(pid_t process, pid_t ancestor) {
    for (int step = 0; step < kMaxAncestorSteps && process > 1; ++step) {
        if (process == ancestor) return true;
        const std::optional<ProcessStat> stat = readStat(process);
        if (!stat) return false;
        process = stat->parent;
    }
    return false;
}

bool isAlive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

std::vector<pid_t> sessionProcesses(pid_t session) {
    std::vector<pid_t> members;
    const std::unique_ptr<DIR, DirCloser> proc(::opendir("/proc"));
    if (!proc) return members;
    while (const dirent* entry = ::readdir(proc.get())) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || pid <= 0) continue;
        const std::optional<ProcessStat> stat = readStat(static_cast<pid_t>(pid));
        if (stat && stat->session == session) members.push_back(static_cast<pid_t>(pid));
    }
    return members;
}

bool StartedPlayer::owns(pid_t process) const {
    if (process <= 0 || m_started <= 0) return false;
    if (isDescendantOf(process, m_started)) return true;
    const std::optional<ProcessStat> stat = readStat(process);
    return stat && stat->session == m_started;
}

bool StartedPlayer::mayStillShowAWindow() const {
    return m_started > 0 && (isAlive(m_started) || !sessionProcesses(m_started).empty());
}

} // namespace zorvel::flash
