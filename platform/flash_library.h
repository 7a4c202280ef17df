#pragma once
// The player's binding to the Flash-playing library: run dir + "\dlls\playswf.so", function
// "DLL播放flash" (its exported name, UTF-8 bytes). The library is loaded and the function looked up by
// name on the first call; once both are found they stay bound for the rest of the run. While either
// cannot be found, every call tries again and reports why it could not play. A library that exports
// kFlashMessageBoxHookName gets the player's own message box (showMessage) at binding, for what it tells
// the learner.

#include "common/text.h"

#include <filesystem>
#include <mutex>
#include <string>

namespace zorvel {

enum class FlashCallStatus {
    Called = 0,          // the function ran and returned
    LibraryMissing = 1,  // the library file is missing or cannot be loaded
    FunctionMissing = 2, // the library has no DLL播放flash
};

struct FlashCallResult {
    FlashCallStatus status = FlashCallStatus::LibraryMissing;
    std::string detail; // the loader's own words when binding failed (UTF-8), for a log or a test
};

inline constexpr const char* kFlashFunctionName = "DLL播放flash";
// Optional: void (*)(void (*show)(const char* gbkText)).
inline constexpr const char* kFlashMessageBoxHookName = "zorvel_playswf_set_message_box";

class FlashLibrary {
  public:
    explicit FlashLibrary(std::filesystem::path file);
    ~FlashLibrary() = default; // a bound library is never unloaded: the player it started may still run
    FlashLibrary(const FlashLibrary&) = delete;
    FlashLibrary& operator=(const FlashLibrary&) = delete;

    // Binds on first use, then calls DLL播放flash(gbkPath) and waits until it returns.
    FlashCallResult play(const Text& gbkPath);
    bool isBound() const;

  private:
    using PlayFunction = int (*)(const char*);
    FlashCallResult bind();

    const std::filesystem::path m_file;
    mutable std::mutex m_mutex;
    PlayFunction m_function = nullptr;
};

// The player's library: run dir + "\dlls\playswf.so", the run directory as it is at the first call.
FlashLibrary& flashLibrary();

} // namespace zorvel
