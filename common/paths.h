#pragma once
// Content paths are written as in the product: the run directory followed by a GBK text that begins
// with a backslash ("\dlls\data.mdb"). contentPath is the one place that maps them to this file system.
// The run directory and every path made from it stay file-system paths (UTF-8 on disk): they are never
// turned into GBK, which cannot spell every folder name (Korean, for one).

#include <filesystem>
#include <string_view>

namespace zorvel {

// The folder of the running program file (from /proc/self/exe), unless overridden.
std::filesystem::path runDirectory();
// Tests and the programs' start-up may point the run directory elsewhere; an empty path restores the default.
void setRunDirectory(const std::filesystem::path& folder);

// run dir + gbkPath with '\' turned into '/' and GBK converted to UTF-8.
std::filesystem::path contentPath(std::string_view gbkPath);
std::filesystem::path contentPath(const std::filesystem::path& runDir, std::string_view gbkPath);

// The two files that both programs share: the settings, run dir + "\reg\配置文件2.ini", and the database,
// run dir + "\dlls\data.mdb". File-system paths, built from the run directory as it is.
std::filesystem::path settingsFile();
std::filesystem::path settingsFile(const std::filesystem::path& runDir);
std::filesystem::path databaseFile();

// A whole GBK path as handed between programs ("/opt/课本\flash\swf\a.swf"): GBK converted to UTF-8, then
// '\' turned into '/'. Relative paths stay relative.
std::filesystem::path fileSystemPath(std::string_view gbkPath);

} // namespace zorvel
