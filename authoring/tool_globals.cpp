/*
 * Gives back the page image bytes by swapping in a freshly made empty buffer, which takes the old
 * storage with it.
 */
#include "authoring/tool_globals.h"

namespace zorvel {

void freeToolGlobals(ToolGlobals& globals) {
    Bytes().swap(globals.pageImageBytes);
}

} // namespace zorvel
