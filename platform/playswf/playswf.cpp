// Our Flash-playing library, dlls/playswf.so of the run directory. Its function DLL播放flash plays a unit
// animation in an outside SWF player; see flash_launcher.h for how. A second, optional export lets the
// program that loads it hand over its own message box, through which the library tells the learner what
// went wrong; without one, the library writes to standard error.

#include "platform/playswf/flash_launcher.h"

#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <exception>
#include <filesystem>

namespace {

// Only its address matters: it tells dladdr which file this library was loaded from.
const char kAnchor = 0;

// dlls/playswf.so lies in the run directory's dlls folder.
std::filesystem::path runDirectoryOfThisLibrary() {
    Dl_info info{};
    if (!dladdr(&kAnchor, &info) || !info.dli_fname) return {};
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(info.dli_fname, error);
    return error ? std::filesystem::path() : file.parent_path().parent_path();
}

using MessageBoxFunction = void (*)(const char* gbkText);
std::atomic<MessageBoxFunction> g_messageBox{nullptr};

void tellLearner(const zorvel::Text& message) {
    if (const MessageBoxFunction show = g_messageBox.load()) {
        show(message.c_str());
        return;
    }
    std::fprintf(stderr, "%s\n", zorvel::gbkToUtf8(message).c_str());
}

} // namespace

// The loading program's message box: called on the thread that calls DLL播放flash, with a zero-terminated
// GBK text, and returns once the learner has closed it. Null goes back to standard error.
extern "C" __attribute__((visibility("default"))) void
zorvel_playswf_set_message_box(MessageBoxFunction show) {
    g_messageBox = show;
}

// gbkPath: a zero-terminated GBK text, the full path of a .swf file (a null pointer counts as empty).
// Returns when the player's window is there, at the latest after 5 s; 1 when a player was started,
// 0 when none could be (the learner has been told). Never throws.
extern "C" __attribute__((visibility("default"))) int DLL播放flash(const char* gbkPath) {
    try {
        const zorvel::flash::LaunchResult result = zorvel::flash::playAnimation(
            runDirectoryOfThisLibrary(), gbkPath ? gbkPath : "", zorvel::flash::LaunchHooks{tellLearner});
        return result == zorvel::flash::LaunchResult::NoPlayer ? 0 : 1;
    } catch (const std::exception&) {
        return 0;
    }
}
