#include "common/files.h"

#include "common/posix_file.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvel {

using detail::ReplacementFile;
using detail::UniqueFd;

Bytes readWholeFile(const std::filesystem::path& path) {
    // O_NONBLOCK: opening a FIFO put in place of a file would otherwise wait for a writer for ever; for a
    // regular file it changes nothing.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) return {};
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};

    Bytes bytes(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() + 64 * 1024); // the file grew since fstat
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return {};
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

bool writeWholeFile(const std::filesystem::path& path, std::span<const unsigned char> bytes) {
    ReplacementFile file(path);
    return file.valid() && detail::writeAll(file.fd(), bytes.data(), bytes.size()) && file.commit();
}

} // namespace zorvel
