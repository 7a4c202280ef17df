// Our Flash-playing library, dlls/playswf.so of the run directory. Its one exported function plays a
// unit animation in an outside SWF player; see flash_launcher.h for how.

#include "platform/message_box.h"
#include "platform/playswf/flash_launcher.h"

#include <QApplication>
#include <QThread>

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

// Inside the point-reading player a QApplication runs on this thread: the player's own message box, from
// the same code. Anywhere else the message goes to standard error.
void tellLearner(const zorvel::Text& message) {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || QThread::currentThread() != application->thread()) {
        std::fprintf(stderr, "%s\n", zorvel::gbkToUtf8(message).c_str());
        return;
    }
    zorvel::showMessage(message);
}

} // namespace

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
