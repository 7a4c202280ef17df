#pragma once

#include <filesystem>
#include <span>

namespace zorvel {

enum class UnzipResult { Done = 0, Missing = 1, Failed = 2 };

// Unzips archive into folder: entries in stored order, modification times and attributes kept.
// An entry whose name is absolute, has a drive letter or climbs out with ".." is never written.
UnzipResult unzipArchive(const std::filesystem::path& archive, const std::filesystem::path& folder);

// Writes the archive bytes to run dir + "\book_pic\allpic.zip" and unzips it into "\book_pic\".
// Reports nothing: a missing folder or a damaged archive leaves what could be written.
void unpackPageArchive(std::span<const unsigned char> archiveBytes);

// The page archive carried inside the program (an empty span in programs built without one).
std::span<const unsigned char> embeddedPageArchive();

} // namespace zorvel
