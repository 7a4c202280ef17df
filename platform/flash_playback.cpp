/*
 * Forwards the Flash call to a given library binding, or else to flashLibrary() looked up at each
 * call, and forwards window search and move to the free functions.
 */
#include "platform/flash_playback.h"

namespace zorvel {

FlashCallResult SystemFlashPlayback::play(const Text& gbkPath) {
    return (m_library ? *m_library : flashLibrary()).play(gbkPath);
}

WindowHandle SystemFlashPlayback::findWindowByTitle(std::string_view titlePart) {
    return zorvel::findWindowByTitle(titlePart);
}

bool SystemFlashPlayback::moveWindowKeepSize(WindowHandle window, int top, int left) {
    return zorvel::moveWindowKeepSize(window, top, left);
}

FlashPlayback& systemFlashPlayback() {
    static SystemFlashPlayback playback;
    return playback;
}

} // namespace zorvel
