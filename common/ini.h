#pragma once
// INI files of GBK texts with the Windows profile semantics: section and key names compared without
// regard to case, other sections, keys and comments kept on write.

#include "common/paths.h" // settingsFile
#include "common/text.h"

#include <filesystem>
#include <string_view>

namespace zorvel {

// Leading bytes up to 32 are skipped in section and key (and in the file's name); when one is then empty
// the result is empty. The value is read into a 10240-byte buffer with its terminating zero: at most 10239
// bytes come back, cut before a double-byte character that would not fit whole. A missing file, section
// or key gives "". Bytes of the file that are not valid GBK are kept, never misread as '[' or ']'.
// As the Windows profile functions read: of a repeated key the first one counts, a repeated section is
// searched in its first occurrence first, and one pair of matching quotes ('' or "") around the value
// is dropped. A line that opens with '[' but has no ']' is no section header, for reading and writing alike.
Text readIniValue(const std::filesystem::path& file, std::string_view section, std::string_view key);
// Creates the file when its folder exists; false when it cannot be written, with the reason in the failure
// log (common/failure_log.h). Every other line of the file
// stays byte for byte; the file is replaced whole (temporary file + rename), never left half-written.
// The value ends at its first line break; a section name with ']' or a key name with '=' (or a line
// break) cannot be read back and gives false.
bool writeIniValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   std::string_view value);

} // namespace zorvel
