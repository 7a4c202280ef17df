#include "common/posix_file.h"

#include <atomic>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvel::detail {

void UniqueFd::reset(int fd) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
}

bool UniqueFd::close() {
    const int fd = m_fd;
    m_fd = -1;
    return fd < 0 || ::close(fd) == 0;
}

ReadableFile openForReading(const std::filesystem::path& path) {
    ReadableFile file;
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer for ever; for a regular file it changes
    // nothing. O_NOCTTY: a terminal in the file's place never becomes ours.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) {
        file.missing = errno == ENOENT;
        return file;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return file;
    file.size = static_cast<std::uintmax_t>(info.st_size);
    file.fd = std::move(fd);
    return file;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

namespace {
std::atomic<unsigned long> g_tempCounter{0};
}

ReplacementFile::ReplacementFile(const std::filesystem::path& target, mode_t mode) : m_target(target) {
    if (target.empty() || !target.has_filename()) return;
    for (int attempt = 0; attempt < 100 && !m_fd.valid(); ++attempt) {
        // Short, so that a target name near the length limit still has room for its twin; hidden, so that
        // listings of the folder (and the page names) skip it.
        std::string name = ".~write-";
        name += std::to_string(::getpid());
        name += '-';
        name += std::to_string(g_tempCounter.fetch_add(1, std::memory_order_relaxed));
        name += ".tmp";
        m_path = target.parent_path() / name;
        // The kernel applies the umask; a mode without write bits still gives a writable descriptor here.
        m_fd.reset(::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777));
        if (!m_fd.valid() && errno != EEXIST) break;
    }
}

ReplacementFile::~ReplacementFile() {
    m_fd.reset();
    if (!m_committed && !m_path.empty()) ::unlink(m_path.c_str());
}

bool ReplacementFile::commit() {
    if (!m_fd.valid() || !m_fd.close() || ::rename(m_path.c_str(), m_target.c_str()) != 0) return false;
    m_committed = true;
    return true;
}

} // namespace zorvel::detail
