#include "common/paths.h"

#include "common/text.h"

#include <mutex>
#include <string>
#include <system_error>

namespace zorvel {

namespace {

std::mutex g_runDirMutex;
std::filesystem::path g_runDirOverride; // set by setRunDirectory; empty means "the program's folder"
std::filesystem::path g_programFolder;  // cached folder of /proc/self/exe

std::filesystem::path programFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) {
        const std::filesystem::path current = std::filesystem::current_path(error);
        return error ? std::filesystem::path(".") : current;
    }
    return exe.parent_path();
}

} // namespace

std::filesystem::path runDirectory() {
    const std::lock_guard lock(g_runDirMutex);
    if (!g_runDirOverride.empty()) return g_runDirOverride;
    if (g_programFolder.empty()) g_programFolder = programFolder();
    return g_programFolder;
}

void setRunDirectory(const std::filesystem::path& folder) {
    const std::lock_guard lock(g_runDirMutex);
    g_runDirOverride = folder;
}

std::filesystem::path contentPath(std::string_view gbkPath) {
    return contentPath(runDirectory(), gbkPath);
}

std::filesystem::path fileSystemPath(std::string_view gbkPath) {
    // GBK first: a trail byte may be 0x5C, which is only a separator once the text is UTF-8.
    std::string path = gbkToUtf8(gbkPath);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

std::filesystem::path contentPath(const std::filesystem::path& runDir, std::string_view gbkPath) {
    const std::string relative = fileSystemPath(gbkPath).native();
    // Content paths begin with a separator that means "below the run dir", not the file-system root.
    const std::size_t start = relative.find_first_not_of('/');
    if (start == std::string::npos) return relative.empty() ? runDir : runDir / "";
    std::filesystem::path result = runDir / relative.substr(start);
    return result;
}

} // namespace zorvel

namespace zorvel {

// Joined as file-system paths, never through GBK: a run directory may hold names GBK cannot encode.
std::filesystem::path settingsFile() {
    return settingsFile(runDirectory());
}

std::filesystem::path settingsFile(const std::filesystem::path& runDir) {
    return runDir / "reg" / "配置文件2.ini";
}

std::filesystem::path databaseFile() {
    return runDirectory() / "dlls" / "data.mdb";
}

} // namespace zorvel
