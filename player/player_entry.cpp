#include "player/player_entry.h"

#include "common/database.h"
#include "common/database_key.h"
#include "common/page_archive.h"
#include "common/page_folder.h"
#include "common/paths.h"
#include "platform/picture_prefetch.h"
#include "platform/program_run.h"
#include "platform/shaped_window.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/settings.h"
#include "player/startup/background_unpack.h"
#include "player/startup/splash_window.h"
#include "player/window/page_pictures.h"
#include "player/window/player_form.h"

#include <memory>
#include <optional>
#include <vector>

namespace zorvel {

namespace {

std::vector<QString> playerWindowPictures() {
    std::vector<QString> paths;
    for (const ControlSpec& spec : playerWindowForm())
        if (spec.look.picture) paths.push_back(QString::fromUtf8(spec.look.picture));
    return paths;
}

} // namespace

int playerEntry(int& argc, char** argv) {
    shareOneAllocatorArena();
    return runProgram(argc, argv, [] {
        // The devices are opened once the splash's timer runs (below).
        PlayerGlobals globals;
        int exitCode = 0;
        {
            // Declared after globals and joined before they are freed; it touches neither.
            BackgroundUnpack unpack;
            // The lock is taken before the thread starts and held until its last image is written: the
            // clean-up started when the player closes waits for it, so it leaves no image behind.
            // The database's key is derived while the splash runs too: the main window's open then skips
            // SQLCipher's own derivation, and falls back to the password when the key does not open the file.
            std::optional<DatabaseKeyPrefetch> databaseKey;
            const auto startUnpack = [&unpack, &databaseKey] {
                auto lock = std::make_shared<PageFolderLock>(lockPageFolder());
                unpack.start([lock] {
                    unpackPageArchive(embeddedPageArchive(), kPlayerUnpackWorkers);
                    lock->release();
                    releaseEmbeddedPageArchive();
                });
                // Started with the unpack, once the splash shows: started before, it slowed the splash's
                // start.
                databaseKey.emplace(databaseFile(), databasePassword());
            };
            // The main window's shape and pictures are decoded while the splash runs; the window then only
            // takes them, and what it did not take is dropped once it is open.
            std::optional<PicturePrefetch> pictures;
            pictures.emplace(playerWindowPictures(),
                             [] { prepareWindowShape(QString::fromUtf8(kPlayerWindowShape)); });
            bool playerWindowOpened = false;
            const auto openMainWindow = [&globals, &playerWindowOpened, &pictures, &databaseKey] {
                playerWindowOpened = true;
                openPlayerWindow(globals);
                pictures.reset();
                databaseKey.reset();
            };
            openSplashWindow(
                globals,
                SplashHooks{.startUnpack = startUnpack, .wait = {}, .openPlayerWindow = openMainWindow});
            // Opening audio and speech takes about 20 ms, which the splash's first tick waits out anyway;
            // before the splash they would delay its fixed time. The loop, and so every tick, runs after.
            openRealDevices(globals);
            exitCode = runMessageLoop();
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
    });
}

} // namespace zorvel
