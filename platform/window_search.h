#pragma once
// Other programs' top-level windows, found by their titles and moved. A window handle is a 32-bit
// integer, the X window id; 0 means none. Titles are GBK. Every call opens its own connection to the
// X server and never ends the program on an X error: a handle that is no window just fails.

#include "common/text.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorvel {

using WindowHandle = std::int32_t;

// The first top-level window, top of the stacking order first, whose title contains titlePart, or 0.
// The search is byte-exact and case-sensitive and steps over double-byte characters whole, so a match
// never starts on a trail byte; an empty titlePart matches any non-empty title. With className, only
// windows whose WM_CLASS class or instance name equals it byte for byte take part.
WindowHandle findWindowByTitle(std::string_view titlePart,
                               std::optional<std::string_view> className = std::nullopt);

// The window's title: at most 255 bytes, empty for an untitled window and for a handle that is no window.
Text getWindowTitle(WindowHandle window);

// Moves the window so that its outer top-left corner (window-manager frame included, when the manager
// reports its extents) lies at (left, top) in screen pixels and its outer size is width x height. A missing
// value is taken from the window's current rectangle, so with neither height nor width the window keeps
// its size. False when the handle is no window or the server refuses the request.
bool moveWindowKeepSize(WindowHandle window, std::optional<int> top = std::nullopt,
                        std::optional<int> left = std::nullopt, std::optional<int> height = std::nullopt,
                        std::optional<int> width = std::nullopt);

} // namespace zorvel
