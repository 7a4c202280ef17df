#pragma once

#include "common/files.h"

#include <filesystem>
#include <span>
#include <string_view>

namespace zorvel {

enum class UnzipResult { Done = 0, Missing = 1, Failed = 2 };

// Unzips archive into folder (created with its parents when missing): entries in stored order, each
// inflated whole and checked, then written to a hidden file beside the target that is renamed over it, so a
// concurrent reader sees the old image, none, or the whole new one. Modification times (local time) and
// attributes are kept: DOS read-only removes the write bits, a Unix mode gives its permission bits; the
// process umask applies and no file is ever writable by others. Every file entry becomes a regular file
// (a symbolic-link entry holds its link text; no link is ever made). Names are GBK unless the entry flags
// UTF-8. An entry whose name is absolute, has a drive letter, climbs out with ".." or leads through a
// symbolic link is skipped and never written; the entries after it are unpacked. Missing: no archive file
// (nothing is created). Failed: the folder cannot be made, the file does not begin with a local file header,
// or an entry cannot be written or is damaged; the entries written before stay, and the reason goes to the
// failure log (common/failure_log.h).
// workers: how many threads inflate at once (at most kMaxUnpackWorkers), the calling thread among them; it
// returns when all is written. Files are renamed into place strictly in stored order, and none after one
// that fails, so the folder goes through the same states whatever the number (only the folders that entries
// after a failed one name may have been made).
UnzipResult unzipArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                         unsigned workers = 1);

inline constexpr unsigned kMaxUnpackWorkers = 8;

// The player's inflating threads: two inflate while a third writes allpic.zip, which takes about the time of
// writing the images alone, and the splash leaves the other cores to the start-up.
inline constexpr unsigned kPlayerUnpackWorkers = 2;

// Writes the archive bytes to run dir + "\book_pic\allpic.zip" and unzips them into "\book_pic\" as
// unzipArchive would that file: the entries are inflated from the bytes in memory while another thread
// writes the file; it returns once both are done. Reports nothing to the caller: a missing folder or a
// damaged archive leaves what could be written, and the failure log gets the reason.
// Callers hold lockPageFolder() (common/page_folder.h) from before the call until it returns, so that the
// player's clean-up never deletes while the images are being written.
void unpackPageArchive(std::span<const unsigned char> archiveBytes, unsigned workers = 1);

// The bytes of the file fileName (UTF-8, no folder part) at the top level of the ZIP archive in memory, as
// unzipArchive would write it to the folder: names are matched after the same GBK or UTF-8 conversion, and
// of two entries with that name the later one is read. Empty when there is no such entry or the archive or
// the entry's data is damaged (its CRC or length does not match). The archive is only read.
Bytes readArchiveEntry(std::span<const unsigned char> archive, std::string_view fileName);

// Gives back the memory that reading archive made resident. Only for bytes that lie in a read-only mapping
// of a file (the program file, or a file mapped PROT_READ): they stay valid and are read from the file
// again when next used. Any other memory would lose its contents.
void releaseMappedArchive(std::span<const unsigned char> archive);

// The page archive carried inside the program (an empty span in programs built without one).
std::span<const unsigned char> embeddedPageArchive();

// releaseMappedArchive for the carried archive, once it has been unpacked: it lies read-only in the
// program file.
void releaseEmbeddedPageArchive();

} // namespace zorvel
