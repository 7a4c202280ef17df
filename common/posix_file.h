#pragma once
// Small POSIX file helpers shared inside common/. Not part of the library's interface.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include <sys/types.h>

namespace zorvel::detail {

// Owns a file descriptor.
class UniqueFd {
  public:
    explicit UniqueFd(int fd = -1) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        reset(other.release());
        return *this;
    }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd = -1);
    // Hands the descriptor over; this object no longer closes it.
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes now and reports whether the close worked: a failed close can be the first sign of lost data.
    bool close();

  private:
    int m_fd = -1;
};

// A file opened for reading by openForReading: fd is valid for a regular file only.
struct ReadableFile {
    UniqueFd fd;
    bool missing = false;    // there is no such file (rather than one that is refused)
    std::uintmax_t size = 0; // in bytes, at the open
};

// Opens a file for reading without ever waiting: a FIFO or device put in its place neither blocks the open
// nor is read. Anything but a regular file (after links) is refused. Every file the programs read opens here.
ReadableFile openForReading(const std::filesystem::path& path);

// Writes all bytes, retrying after interruptions.
bool writeAll(int fd, const void* data, std::size_t size);
inline bool writeAll(int fd, std::string_view bytes) {
    return writeAll(fd, bytes.data(), bytes.size());
}

// A hidden file beside target that replaces it by rename once complete, so that a concurrent reader sees
// the old file, no file or the whole new one, and a crash never leaves half a file. Removed unless committed.
class ReplacementFile {
  public:
    // mode: the permission bits asked for; the process umask applies, as to any file created.
    explicit ReplacementFile(const std::filesystem::path& target, mode_t mode = 0666);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool valid() const { return m_fd.valid(); }
    int fd() const { return m_fd.get(); }
    // Closes the file and renames it over the target.
    bool commit();

  private:
    std::filesystem::path m_target;
    std::filesystem::path m_path;
    UniqueFd m_fd;
    bool m_committed = false;
};

} // namespace zorvel::detail
