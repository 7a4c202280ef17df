#include "platform/program_run.h"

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

int runProgram(int& argc, char** argv, const std::function<int()>& body) {
    // First, so that a failure while starting is logged too.
    routeFailuresToQtLogging();
    QApplication app(argc, argv);
    // Relative content paths ("gif/背景.gif") are found in the run directory, whatever folder the starter
    // had.
    std::error_code ignored;
    std::filesystem::current_path(runDirectory(), ignored);
    // Before body opens the audio device, which would otherwise install signal handlers of its own.
    handleTerminationSignals(&app, closeOpenWindows);
    return body();
}

int runMessageLoop() {
    QTimer::singleShot(0, [] { reportReadyForInput(); });
    const int exitCode = QApplication::exec();
    deleteOpenWindows();
    return exitCode;
}

} // namespace zorvel
