#pragma once
// INI files of GBK texts with the Windows profile semantics: section and key names compared without
// regard to case, other sections, keys and comments kept on write.

#include "common/text.h"

#include <filesystem>
#include <string_view>

namespace zorvel {

// Leading bytes up to 32 are skipped in section and key (and in the file's name); when one is then empty
// the result is empty. The value is capped at 10240 bytes. A missing file, section or key gives "".
Text readIniValue(const std::filesystem::path& file, std::string_view section, std::string_view key);
// Creates the file when its folder exists; false when it cannot be written.
bool writeIniValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   std::string_view value);

// The INI file of both programs: run dir + "\reg\配置文件2.ini".
std::filesystem::path settingsFile();

} // namespace zorvel
