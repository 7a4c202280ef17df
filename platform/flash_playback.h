#pragma once
// What the unit animations ask of the platform: the Flash-playing library's call, then the search for the
// outside player's window by its title and the move of that window. Handlers reach them through a
// FlashPlayback object, so that tests see the calls without starting a player or touching the X server.
// Texts are GBK; window handles and coordinates are those of platform/window_search.h.

#include "common/text.h"
#include "platform/flash_library.h"
#include "platform/window_search.h"

#include <string_view>

namespace zorvel {

class FlashPlayback {
  public:
    virtual ~FlashPlayback() = default;
    // DLL播放flash(gbkPath); returns when the call has returned, or at once when it cannot be bound.
    virtual FlashCallResult play(const Text& gbkPath) = 0;
    // The top-most top-level window whose title contains titlePart, or 0.
    virtual WindowHandle findWindowByTitle(std::string_view titlePart) = 0;
    // Moves the window's outer top-left corner to (left, top) in screen pixels; its size stays.
    virtual bool moveWindowKeepSize(WindowHandle window, int top, int left) = 0;
};

// The real one: a library binding's play (null: the program's, flashLibrary(), looked up at each call),
// and the X server's windows.
class SystemFlashPlayback : public FlashPlayback {
  public:
    explicit SystemFlashPlayback(FlashLibrary* library = nullptr) : m_library(library) {}
    FlashCallResult play(const Text& gbkPath) override;
    WindowHandle findWindowByTitle(std::string_view titlePart) override;
    bool moveWindowKeepSize(WindowHandle window, int top, int left) override;

  private:
    FlashLibrary* m_library = nullptr;
};

// The program's: flashLibrary() and the X server. One object for the whole program.
FlashPlayback& systemFlashPlayback();

} // namespace zorvel
