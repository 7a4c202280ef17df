#include "authoring/tool_entry.h"

#include "authoring/app.h"
#include "authoring/tool_globals.h"
#include "common/page_archive.h"
#include "platform/program_run.h"

namespace zorvel {

int toolEntry(int& argc, char** argv, std::span<const unsigned char> pageArchive) {
    return runProgram(argc, argv, [pageArchive] {
        ToolGlobals globals;
        openAuthoringWindow(globals, pageArchive);
        // Unpacked by now: its pages are only read again when a page's image is missing from book_pic, and
        // then come back from the file.
        releaseMappedArchive(pageArchive);
        runMessageLoop();
        freeToolGlobals(globals);
        return 0;
    });
}

} // namespace zorvel
