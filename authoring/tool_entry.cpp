#include "authoring/tool_entry.h"

#include "authoring/app.h"
#include "authoring/tool_globals.h"
#include "platform/program_run.h"

namespace zorvel {

int toolEntry(int& argc, char** argv, std::span<const unsigned char> pageArchive) {
    return runProgram(argc, argv, [pageArchive] {
        ToolGlobals globals;
        openAuthoringWindow(globals, pageArchive);
        runMessageLoop();
        freeToolGlobals(globals);
        return 0;
    });
}

} // namespace zorvel
