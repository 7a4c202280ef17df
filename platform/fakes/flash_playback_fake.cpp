/*
 * Fakes the Flash calls by logging each one to the shared CallLog and returning preset results, so
 * no player starts and no window is searched.
 */
#include "platform/fakes/flash_playback_fake.h"

#include "common/paths.h"

#include <string>

namespace zorvel {

FlashCallResult FakeFlashPlayback::play(const Text& gbkPath) {
    m_lastPath = gbkPath;
    const Text runDir = utf8ToGbk(runDirectory().native());
    // A backslash must follow the run directory for a path to count as below it. With run
    // directory "\run", "\runner\a.swf" is logged whole, while "\run\flash\a.swf" is logged as
    // "\flash\a.swf".
    const bool belowRunDir = !runDir.empty() && gbkPath.starts_with(runDir) &&
                             gbkPath.size() > runDir.size() && gbkPath[runDir.size()] == '\\';
    m_log.add("flash " + gbkToUtf8(belowRunDir ? std::string_view(gbkPath).substr(runDir.size()) : gbkPath));
    return m_library ? m_library->play(gbkPath) : m_result;
}

WindowHandle FakeFlashPlayback::findWindowByTitle(std::string_view titlePart) {
    m_log.add("find " + gbkToUtf8(titlePart));
    return m_window;
}

bool FakeFlashPlayback::moveWindowKeepSize(WindowHandle window, int top, int left) {
    m_log.add("move " + std::to_string(window) + " left " + std::to_string(left) + " top " +
              std::to_string(top));
    return window != 0;
}

} // namespace zorvel
