#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace zorvel {

using Bytes = std::vector<unsigned char>;

// The most a file read whole may hold: far above any page image, sound or picture of the content, and
// small enough that a wrong file in a content folder cannot exhaust memory.
inline constexpr std::uintmax_t kMaxReadBytes = 64 * 1024 * 1024;

enum class ReadResult { Read = 0, Missing = 1, Refused = 2 };

// The one guarded read of the programs: the file is opened without waiting (a FIFO or device in its place
// never blocks), refused unless it is a regular file of at most maxBytes, and read whole. Missing: there is
// no such file; Refused: anything else that stops the read. bytes is empty unless the result is Read.
ReadResult readFile(const std::filesystem::path& path, Bytes& bytes, std::uintmax_t maxBytes = kMaxReadBytes);

// The whole file by readFile; empty when it is missing or refused.
Bytes readWholeFile(const std::filesystem::path& path);

// Creates or replaces the file with all bytes. A reader never sees a half-written file: the bytes go to a
// temporary file in the same folder that is renamed over the target. No folder is created.
bool writeWholeFile(const std::filesystem::path& path, std::span<const unsigned char> bytes);

} // namespace zorvel
