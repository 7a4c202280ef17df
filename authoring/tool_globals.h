#pragma once
// The authoring tool's program-wide variables, used by every feature of the tool by these names. They
// start empty or zero and live until freeToolGlobals.

#include "common/files.h"

namespace zorvel {

// The corner marker pressed last. Stored and compared: the numbers are fixed.
enum class DragMode { NoMarker = 0, TopLeftMarker = 1, BottomRightMarker = 2 };

struct ToolGlobals {
    Bytes pageImageBytes; // the page image read last (readPageImage)
    DragMode dragMode = DragMode::NoMarker;
};

// The exit clean-up: gives the page image bytes back.
void freeToolGlobals(ToolGlobals& globals);

} // namespace zorvel
