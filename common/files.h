#pragma once

#include <filesystem>
#include <span>
#include <vector>

namespace zorvel {

using Bytes = std::vector<unsigned char>;

// The whole file; empty when it cannot be opened or read.
Bytes readWholeFile(const std::filesystem::path& path);

// Creates or replaces the file with all bytes. A reader never sees a half-written file: the bytes go to a
// temporary file in the same folder that is renamed over the target. No folder is created.
bool writeWholeFile(const std::filesystem::path& path, std::span<const unsigned char> bytes);

} // namespace zorvel
