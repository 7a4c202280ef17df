/*
 * Reads a whole file within a byte limit and writes one through a replacement file that is
 * committed only after every byte is written. readFile uses the size seen at open only as the
 * first buffer size and reads on until end of file.
 */
#include "common/files.h"

#include "common/posix_file.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <unistd.h>

namespace zorvel {

using detail::ReplacementFile;

ReadResult readFile(const std::filesystem::path& path, Bytes& bytes, std::uintmax_t maxBytes) {
    bytes.clear();
    detail::ReadableFile file = detail::openForReading(path);
    if (!file.fd.valid()) return file.missing ? ReadResult::Missing : ReadResult::Refused;
    if (file.size > maxBytes) return ReadResult::Refused;

    bytes.resize(static_cast<std::size_t>(file.size));
    std::size_t filled = 0;
    for (;;) {
        // Growth is capped at maxBytes + 1 so that one byte over the limit shows. For example,
        // with maxBytes 100 and 100 bytes at open, the buffer grows to 101; a file that grew fills
        // it and is refused, while an unchanged one reads 0 and is accepted.
        if (filled == bytes.size()) {
            // The file grew since it was opened: read on, but never past the limit.
            if (filled > maxBytes) break;
            bytes.resize(
                static_cast<std::size_t>(std::min<std::uintmax_t>(filled + 64 * 1024, maxBytes + 1)));
        }
        // The descriptor is fresh, so reads start at offset 0 and advance the file position.
        const ssize_t got = ::read(file.fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            bytes.clear();
            return ReadResult::Refused;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes) {
        bytes.clear();
        return ReadResult::Refused;
    }
    bytes.resize(filled);
    return ReadResult::Read;
}

Bytes readWholeFile(const std::filesystem::path& path) {
    Bytes bytes;
    // The result is ignored: readFile leaves bytes empty unless it read the file.
    readFile(path, bytes);
    return bytes;
}

bool writeWholeFile(const std::filesystem::path& path, std::span<const unsigned char> bytes) {
    ReplacementFile file(path);
    // The && chain commits only when the file opened and every byte was written.
    return file.valid() && detail::writeAll(file.fd(), bytes.data(), bytes.size()) && file.commit();
}

} // namespace zorvel
