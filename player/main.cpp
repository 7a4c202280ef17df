// The point-reading player: splash, main window, and the clean-up at exit.

#include "common/page_archive.h"
#include "common/page_folder.h"
#include "common/paths.h"
#include "common/process.h"
#include "platform/failure_log_qt.h"
#include "platform/open_windows.h"
#include "platform/termination_signals.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/startup/background_unpack.h"
#include "player/startup/splash_window.h"
#include "player/window/player_window.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <system_error>

int main(int argc, char* argv[]) {
    using namespace zorvel;

    routeFailuresToQtLogging();
    QApplication app(argc, argv);
    // Relative content paths ("gif/背景.gif") are found in the run directory.
    std::error_code ignored;
    std::filesystem::current_path(runDirectory(), ignored);
    // Before the audio device opens. A request to end closes the windows as a click on their close
    // button would, without a question, so that the closing steps run; the loop then ends as usual.
    handleTerminationSignals(&app, closeOpenWindows);

    PlayerGlobals globals{RealDevices{}};
    int exitCode = 0;
    {
        // Declared after globals and joined before they are freed; it touches neither.
        BackgroundUnpack unpack;
        // The lock is taken before the thread starts and held until its last image is written: the
        // clean-up started when the player closes waits for it, so it leaves no image behind.
        const auto startUnpack = [&unpack] {
            auto lock = std::make_shared<PageFolderLock>(lockPageFolder());
            unpack.start([lock] {
                unpackPageArchive(embeddedPageArchive());
                lock->release();
                releaseEmbeddedPageArchive();
            });
        };
        bool playerWindowOpened = false;
        const auto openMainWindow = [&globals, &playerWindowOpened] {
            playerWindowOpened = true;
            openPlayerWindow(globals);
        };
        openSplashWindow(
            globals, SplashHooks{.startUnpack = startUnpack, .wait = {}, .openPlayerWindow = openMainWindow});
        QTimer::singleShot(0, [] { reportReadyForInput(); });
        exitCode = app.exec();
        // Windows still open (the loop was ended from outside) go before the globals they use.
        deleteOpenWindows();
        // Asked to end during the splash: no PlayerWindow closed, so nothing has started the clean-up of
        // book_pic, and the page it would remember was never read. Once the unpack has written its last
        // image, the clean-up empties the folder as after any other run.
        if (!playerWindowOpened) {
            unpack.join();
            if (ProgramStarter* programs = globals.devices.programs)
                programs->startCleanupProcess(runDirectory());
        }
    }
    return exitCode;
}
