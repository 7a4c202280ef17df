#include "authoring/tool_entry.h"

#include "authoring/tool_globals.h"
#include "authoring/window/authoring_window.h"
#include "common/paths.h"
#include "common/process.h"
#include "platform/failure_log_qt.h"
#include "platform/open_windows.h"
#include "platform/termination_signals.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <system_error>

namespace zorvel {

int toolEntry(int& argc, char** argv, std::span<const unsigned char> pageArchive) {
    routeFailuresToQtLogging();
    QApplication app(argc, argv);
    // The run directory becomes the current folder, whatever folder the starter had.
    std::error_code ignored;
    std::filesystem::current_path(runDirectory(), ignored);
    // A request to end closes the window without a question: its closing steps run (the page is
    // remembered and the player started), then the loop ends as usual.
    handleTerminationSignals(&app, closeOpenWindows);

    ToolGlobals globals;
    openAuthoringWindow(globals, pageArchive);
    QTimer::singleShot(0, [] { reportReadyForInput(); });
    app.exec();
    deleteOpenWindows();
    freeToolGlobals(globals);
    return 0;
}

} // namespace zorvel
