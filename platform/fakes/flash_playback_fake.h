#pragma once
// A FlashPlayback for tests: no player starts and no window of the X server is searched or moved. Each
// call is written to a shared CallLog (texts in UTF-8):
//   "flash \flash\swf\a.swf"      the library's call; a path below the run directory is written as the
//                                 content path, any other path whole
//   "find Adobe Flash Player 11"  the window search
//   "move 4242 left 245 top 45"   the move of a window (0: none was found)
// The call gives m_result, or goes through m_library when one is set (a real binding, to a missing file
// or a stand-in). The search gives m_window; a move succeeds for any window but 0.

#include "platform/fakes/call_log.h"
#include "platform/flash_playback.h"

namespace zorvel {

class FakeFlashPlayback : public FlashPlayback {
  public:
    explicit FakeFlashPlayback(CallLog& log) : m_log(log) {}

    FlashCallResult play(const Text& gbkPath) override;
    WindowHandle findWindowByTitle(std::string_view titlePart) override;
    bool moveWindowKeepSize(WindowHandle window, int top, int left) override;

    // The full GBK path of the last call, empty before the first.
    const Text& lastPath() const { return m_lastPath; }

    FlashCallResult m_result{FlashCallStatus::Called, {}};
    FlashLibrary* m_library = nullptr;
    WindowHandle m_window = 0;

  private:
    CallLog& m_log;
    Text m_lastPath;
};

} // namespace zorvel
