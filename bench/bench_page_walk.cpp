// The player's memory over a long session: five walks through the book with 后页, from the cover to the last
// spread, on a photo-like archive of the product's size (39 spreads, about 15 MB), unpacked and given back
// as the player gives back the archive it carries. Between two turns the learner looks at the page long
// enough for the worker to prepare the spreads beside it, so every spread is decoded, scaled, shown and
// dropped once a walk. Resident memory (VmRSS) and the proportional set size (Pss, shared pages divided
// among their users) are printed after each walk, so that growth shows as a curve.
//
// Target: VmRSS after the fifth walk <= 90 MB.
//
//   bench_page_walk [--runs N]      N walks (default 5)
//
// The process starts as the player does (the allocator set up by the player's start), on the display when
// one is set (`make bench` starts Xvfb), else on Qt's offscreen platform; the real audio device plays the
// page-turn sounds (SDL's dummy driver unless SDL_AUDIODRIVER says otherwise).

#include "bench/bench_archive.h"
#include "bench/bench_paint_counter.h"
#include "bench/bench_player_window.h"
#include "bench/bench_process.h"
#include "bench/bench_run_directory.h"
#include "bench/bench_stats.h"
#include "bench/bench_timing.h"
#include "common/files.h"
#include "common/page_archive.h"
#include "common/paths.h"
#include "player/app.h"
#include "player/navigation/page_display.h"
#include "player/navigation/page_rules.h"
#include "player/player_globals.h"
#include "player/window/page_pictures.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace zorvel;
namespace fs = std::filesystem;

constexpr double kMemoryTarget = 90.0; // MB after the fifth walk
constexpr int kWalks = 5;

// Pss of /proc/self/smaps_rollup in MB; -1 when it cannot be read.
double pssMegabytes() {
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line))
        if (line.rfind("Pss:", 0) == 0) return std::strtod(line.c_str() + 4, nullptr) / 1024.0;
    return -1;
}

// One walk: the cover, then 后页 up to the last spread, the worker left to finish after each turn. The
// click-to-painted time of each turn goes to turns.
void walk(PlayerWindow& window, bench::PaintCounter& counter, std::vector<double>& turns) {
    PlayerGlobals& g = window.globals();
    g.currentPage = kCoverPage;
    showPage(window, kCoverPage);
    QCoreApplication::processEvents();
    window.pagePictures().waitUntilIdle();
    while (g.currentPage < kLastPage) {
        const bench::TimedTurn turn = bench::clickNextPage(window, counter);
        if (turn.painted) turns.push_back(turn.paintedMs);
        window.pagePictures().waitUntilIdle();
        QCoreApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv) {
    shareOneAllocatorArena(); // as the player starts
    const int walks = bench::runsOption(argc, argv, kWalks);
    if (walks == 0) return 2;
    bench::chooseGuiAndAudioDrivers();

    bench::RunDirectory run("page-walk", ZORVEL_BENCH_RUN_DIR, kCoverPage);
    if (!run.ok()) {
        std::fprintf(stderr, "cannot lay out the run directory from %s\n", ZORVEL_BENCH_RUN_DIR);
        return 1;
    }
    Bytes productArchive = bench::productSizeArchive(run.path());
    if (productArchive.empty()) {
        std::fprintf(stderr, "no page archive to walk through\n");
        return 1;
    }

    QApplication app(argc, argv);
    bench::enterRunDirectory(run.path());

    PlayerGlobals globals{RealDevices{}};
    globals.devices.programs = nullptr; // the run directory goes with the benchmark; no clean-up process
    {
        bench::PaintCounter counter;
        PlayerWindow* window = bench::openCountedPlayerWindow(globals, counter);

        const std::size_t archiveKb = productArchive.size() / 1024;
        unpackPageArchive(productArchive);
        Bytes().swap(productArchive);
        std::printf("photo-like pages, %zu KB archive; before the first walk: VmRSS %.1f MB, Pss %.1f MB\n",
                    archiveKb, bench::statusMegabytes("VmRSS"), pssMegabytes());

        std::vector<double> turns;
        double lastRss = -1;
        for (int i = 1; i <= walks; ++i) {
            walk(*window, counter, turns);
            lastRss = bench::statusMegabytes("VmRSS");
            std::printf("after walk %d: VmRSS %6.1f MB, Pss %6.1f MB\n", i, lastRss, pssMegabytes());
        }
        std::printf(
            "resident memory after %d walks: VmRSS %.1f MB (peak VmHWM %.1f MB, which includes making "
            "the archive) (target <= %.0f MB)%s\n",
            walks, lastRss, bench::statusMegabytes("VmHWM"), kMemoryTarget,
            lastRss <= kMemoryTarget ? "" : "  MISSED");
        bench::printSpread("后页 during the walks, click to painted:", turns);

        bench::closePlayerWindows(window);
    }
    setRunDirectory({});
    return 0;
}
