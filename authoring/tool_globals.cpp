#include "authoring/tool_globals.h"

namespace zorvel {

void initToolGlobals(ToolGlobals& globals) {
    (void)globals;
}

void freeToolGlobals(ToolGlobals& globals) {
    Bytes().swap(globals.pageImageBytes);
}

} // namespace zorvel
