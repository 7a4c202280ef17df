/*
 * Chooses an outside SWF player program and starts it detached on an animation file, then finds
 * that player's window and makes sure it carries the expected title. The program comes from the
 * INI setting, else our own player, else the first known player found on PATH. After the start,
 * the code polls the X server's top-level windows until a mapped window made by one of the
 * player's processes appears, the deadline passes, or no process of the player is left. It then
 * adds kTitlePrefix plus the file name to the title when kPlayerTitle is missing from it.
 */
#include "platform/playswf/flash_launcher.h"

#include "common/ini.h"
#include "common/paths.h"
#include "common/process.h"
#include "platform/playswf/player_processes.h"
#include "platform/x11_windows.h"

#include <cstdlib>
#include <system_error>
#include <thread>

namespace zorvel::flash {

namespace {

namespace fs = std::filesystem;

// How long to sleep between two scans of the top-level windows.
constexpr std::chrono::milliseconds kPollInterval{50};

// Read afresh on each call, so a changed INI file takes effect at the next animation.
Text playerSetting(const fs::path& runDir) {
    return readIniValue(settingsFile(runDir), utf8ToGbk("动画"), utf8ToGbk("播放器"));
}

// The first directory of pathVariable that holds an executable file of that name; empty entries (the
// current folder, for a shell) are skipped.
fs::path searchPath(std::string_view name, std::string_view pathVariable) {
    // A trailing ':' yields one last empty entry, which is skipped; e.g. "/usr/bin::/bin" tries
    // "/usr/bin", then "/bin". The loop ends once start passes size().
    std::size_t start = 0;
    while (start <= pathVariable.size()) {
        std::size_t end = pathVariable.find(':', start);
        if (end == std::string_view::npos) end = pathVariable.size();
        const std::string_view folder = pathVariable.substr(start, end - start);
        if (!folder.empty()) {
            const fs::path candidate = fs::path(folder) / name;
            if (isExecutableFile(candidate)) return candidate;
        }
        start = end + 1;
    }
    return {};
}

// Needs a non-empty setting, since front() is read at once; chooseProgram only calls it then.
fs::path programOfSetting(const fs::path& runDir, const Text& setting, std::string_view pathVariable) {
    // "\tools\player" is a content path below the run directory, like every other path of the system.
    if (setting.front() == '\\') return contentPath(runDir, setting);
    const fs::path program = fileSystemPath(setting);
    // A bare name such as "ruffle" is looked up on the PATH; "bin/player" becomes
    // runDir/bin/player; "/opt/player" is kept as it stands.
    if (program.native().find('/') == std::string::npos) return searchPath(program.native(), pathVariable);
    return program.is_relative() ? runDir / program : program;
}

fs::path knownPlayerOnPath(std::string_view pathVariable) {
    for (const std::string_view name : kKnownPlayers) {
        if (fs::path found = searchPath(name, pathVariable); !found.empty()) return found;
    }
    return {};
}

// A non-empty setting is used even when it names no executable; the failure then shows up when the
// program is started.
fs::path chooseProgram(const fs::path& runDir, const Text& setting, std::string_view pathVariable) {
    if (!setting.empty()) return programOfSetting(runDir, setting, pathVariable);
    if (fs::path own = runDir / kOwnPlayer; isExecutableFile(own)) return own;
    return knownPlayerOnPath(pathVariable);
}

// An unset PATH counts as an empty one, so only the setting and our own player can be found.
std::string_view pathVariable() {
    const char* value = std::getenv("PATH");
    return value ? value : "";
}

Text settingHint() {
    return utf8ToGbk("请在 reg/配置文件2.ini 的 [动画] 一节中把“播放器=”设为 Flash 播放器程序的路径。");
}

Text noPlayerMessage() {
    std::string names(kOwnPlayer);
    for (const std::string_view name : kKnownPlayers) {
        names += "、";
        names += name;
    }
    return utf8ToGbk("无法播放动画：没有找到 Flash 播放器（" + names + "）。\n") + settingHint();
}

Text cannotStartMessage(const Text& setting) {
    return utf8ToGbk("无法播放动画：Flash 播放器“") + setting + utf8ToGbk("”不能启动。\n") + settingHint();
}

bool isPlayersWindow(Display* display, Window window, const StartedPlayer& player) {
    // The X server knows which local process made the window; a toolkit may also name one.
    return (player.owns(x11::clientProcessId(display, window)) ||
            player.owns(x11::windowProcessId(display, window))) &&
           x11::isMapped(display, window);
}

// Returns the first matching window, or 0 when the deadline passes or the player can no longer
// show a window.
Window waitForWindow(Display* display, const StartedPlayer& player, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        {
            x11::ErrorTrap trap(display);
            for (const Window window : x11::topLevelWindows(display)) {
                if (isPlayersWindow(display, window, player)) return window;
            }
        }
        // The windows are scanned before this test, so a window that appears just at the deadline
        // is still found.
        if (std::chrono::steady_clock::now() >= deadline || !player.mayStillShowAWindow()) return 0;
        std::this_thread::sleep_for(kPollInterval);
    }
}

} // namespace

fs::path findPlayerProgram(const fs::path& runDir, std::string_view pathVariable) {
    return chooseProgram(runDir, playerSetting(runDir), pathVariable);
}

LaunchResult playAnimation(const fs::path& runDir, std::string_view gbkSwfPath, const LaunchHooks& hooks) {
    const Text setting = playerSetting(runDir);
    const fs::path program = chooseProgram(runDir, setting, pathVariable());
    fs::path swf = fileSystemPath(gbkSwfPath);
    // Absolute, so that no file name can pass for one of the player's options.
    std::error_code error;
    // A failed fs::absolute leaves swf empty through the error code instead of throwing.
    if (!swf.empty() && swf.is_relative()) swf = fs::absolute(swf, error);

    // A pid of -1 stands for "no program", so a missing player and a failed start share the branch
    // below; the setting decides which of the two messages is shown.
    const pid_t pid = program.empty() ? -1 : startDetachedProgram(program, {swf.native()});
    if (pid <= 0) {
        if (hooks.tellLearner)
            hooks.tellLearner(setting.empty() ? noPlayerMessage() : cannotStartMessage(setting));
        return LaunchResult::NoPlayer;
    }

    const x11::DisplayConnection display = x11::openDisplay();
    if (!display) return LaunchResult::NoWindow;
    // A player started detached in its own session has a session id equal to pid, which
    // StartedPlayer relies on.
    const Window window = waitForWindow(display.get(), StartedPlayer(pid), hooks.windowWait);
    if (!window) return LaunchResult::NoWindow;
    x11::ErrorTrap trap(display.get());
    // A result below 1 means kPlayerTitle was not found in the title, so the title is replaced.
    if (findText(x11::windowTitle(display.get(), window), kPlayerTitle) < 1) {
        x11::setWindowTitle(display.get(), window, std::string(kTitlePrefix) + swf.filename().native());
    }
    return trap.failed() ? LaunchResult::NoWindow : LaunchResult::WindowTitled;
}

} // namespace zorvel::flash
