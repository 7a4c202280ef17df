#pragma once
// The player's main window as the page benchmarks open it: in a run directory of their own, with the paints
// of its page box counted, and closed with every window it left.

#include "bench/bench_archive.h"
#include "bench/bench_paint_counter.h"
#include "common/files.h"
#include "common/paths.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zorvel::bench {

// A page archive of the product's size, made in folder and read back; its file is removed. Empty when it
// cannot be made.
inline Bytes productSizeArchive(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "product-allpic.zip";
    Bytes archive = makeArchive(file) ? readWholeFile(file) : Bytes();
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return archive;
}

// Makes folder the programs' run directory and the current folder, as a started player finds them, and
// prints the platform and the audio driver the benchmark runs on.
inline void enterRunDirectory(const std::filesystem::path& folder) {
    setRunDirectory(folder);
    std::error_code ignored;
    std::filesystem::current_path(folder, ignored);
    std::printf("platform: %s, audio driver: %s\n", qPrintable(QGuiApplication::platformName()),
                std::getenv("SDL_AUDIODRIVER"));
}

// Opens the player's main window on globals, with the paints of its page box counted by counter, and lets
// it paint once.
inline PlayerWindow* openCountedPlayerWindow(PlayerGlobals& globals, PaintCounter& counter) {
    PlayerWindow* window = openPlayerWindow(globals);
    window->control(player_controls::图片框_底图)->installEventFilter(&counter);
    QCoreApplication::processEvents();
    return window;
}

// One 后页 timed from the click: to the handler's return, and to the paints it caused done.
struct TimedTurn {
    double handlerMs = 0;
    double paintedMs = 0;
    bool painted = false; // the page box was painted
};

inline TimedTurn clickNextPage(PlayerWindow& window, const PaintCounter& counter) {
    using Clock = std::chrono::steady_clock;
    auto* next = window.get<QPushButton>(player_controls::超级按钮_后页);
    const int paintsBefore = counter.paints;
    const Clock::time_point click = Clock::now();
    next->click();
    const Clock::time_point handled = Clock::now();
    QCoreApplication::processEvents();
    const Clock::time_point painted = Clock::now();
    const auto ms = [](Clock::duration span) {
        return std::chrono::duration<double, std::milli>(span).count();
    };
    return {ms(handled - click), ms(painted - click), counter.paints != paintsBefore};
}

// Closes window and deletes every top-level window left, before the globals they use go.
inline void closePlayerWindows(PlayerWindow* window) {
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!top->parentWidget()) delete top;
}

} // namespace zorvel::bench
