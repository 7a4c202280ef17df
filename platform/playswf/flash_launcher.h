#pragma once
// The inner working of our Flash-playing library (dlls/playswf.so): it starts an outside SWF player on
// a file and makes sure that the player's window carries the title the point-reading player searches
// for. Kept apart from the library's exported function so that tests can drive it with their own hooks.
// Texts are GBK.

#include "common/text.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zorvel::flash {

// Our own SWF player, below the run directory: taken when the setting names none.
inline constexpr std::string_view kOwnPlayer = "dlls/swfplayer";
// Standalone SWF players looked for on PATH, in this order, when the setting names none and our own
// player is not there.
inline constexpr std::array<std::string_view, 4> kKnownPlayers = {"ruffle", "flashplayer", "lightspark",
                                                                  "gnash"};
// Every animation window's title contains this; windows that lack it get kTitlePrefix + the file name.
inline constexpr std::string_view kPlayerTitle = "Adobe Flash Player 11";
inline constexpr std::string_view kTitlePrefix = "Adobe Flash Player 11 - ";

struct LaunchHooks {
    // Tells the learner what went wrong, in a message box or wherever the library can.
    std::function<void(const Text& message)> tellLearner;
    // How long to wait for the player's window.
    std::chrono::milliseconds windowWait{5000};
};

enum class LaunchResult {
    WindowTitled = 0, // started, and its window is there with the title
    NoWindow = 1,     // started, but no window of it came within the wait (or no X server to look at)
    NoPlayer = 2,     // nothing could be started; the learner was told
};

// The player program: the setting 播放器 in section 动画 of the run directory's INI file, else kOwnPlayer
// when it is an executable file, else the first of kKnownPlayers found on pathVariable (a PATH value). A
// setting without a '/' is looked up on the PATH too; a relative one is taken below the run directory.
// Empty when the setting is empty and no player is found.
std::filesystem::path findPlayerProgram(const std::filesystem::path& runDir, std::string_view pathVariable);

// Starts the player on gbkSwfPath (a full path, either separator; a missing file is passed on all the
// same) by argv, detached in a session of its own, and waits for a mapped top-level window of it (see
// StartedPlayer: the window's X client process or its _NET_WM_PID decides), at most hooks.windowWait and
// only while a process of the player lives. When the window's title lacks kPlayerTitle it gets
// kTitlePrefix + the file name. When no player can be started, hooks.tellLearner is called with what to
// change.
LaunchResult playAnimation(const std::filesystem::path& runDir, std::string_view gbkSwfPath,
                           const LaunchHooks& hooks);

} // namespace zorvel::flash
