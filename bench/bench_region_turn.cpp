// How a page turn grows with the regions of a page: 后页 to a prepared spread, from the click to the new
// page painted with its regions in place, and loadPageRegions alone, with N regions (each with a Chinese
// text, so each has a shown marker) on every page turned from and to. The extra cost per region is the
// slope between the smallest and the largest count.
//
// Target: at most 20 us a region on a turn; the turn with 20 regions at most 2 ms.
//
//   bench_region_turn [--runs N] [--regions N]...   (default: 40 runs; 5, 20, 200 and 2000 regions)
//
// Without a display it runs on Qt's offscreen platform; run it on Xvfb for the figures users see.

#include "bench/bench_paint_counter.h"
#include "bench/bench_player_window.h"
#include "bench/bench_run_directory.h"
#include "bench/bench_stats.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/region_table.h"
#include "common/text.h"
#include "platform/picture_box.h"
#include "player/app.h"
#include "player/navigation/page_display.h"
#include "player/player_globals.h"
#include "player/regions/page_regions.h"
#include "player/window/page_pictures.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

using namespace zorvel;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kTwentyRegionTarget = 2.0; // ms
constexpr double kPerRegionTarget = 20.0;   // us
constexpr int kFirstPage = 2;               // turns go 2 -> 4 up to 10 -> 12, then again
constexpr int kLastStart = 10;

using bench::PaintCounter;

// N rows with a Chinese text on every page from kFirstPage to kLastStart + 2, spread over the page.
bool putRegions(Connection& db, int count) {
    namespace rt = region_table;
    const Text insert = utf8ToGbk(rt::insertStatement(
        {rt::kUnit, rt::kPage, rt::kEnglish, rt::kChinese, rt::kX1, rt::kY1, rt::kX2, rt::kY2}));
    if (!db.execute("begin")) return false;
    for (int page = kFirstPage; page <= kLastStart + 2; page += 2) {
        if (!db.execute(regionTableText(rt::kDeletePageStatement), {static_cast<long long>(page)}))
            return false;
        for (int i = 0; i < count; ++i) {
            const long long x1 = 10 + (i * 37) % 900;
            const long long y1 = 10 + (i * 53) % 620;
            const SqlParams row{1LL,
                                static_cast<double>(page),
                                Text("Hello, how are you?"),
                                utf8ToGbk("你好，你好吗？"),
                                x1,
                                y1,
                                static_cast<double>(x1 + 60),
                                static_cast<double>(y1 + 20)};
            if (!db.execute(insert, row)) return false;
        }
    }
    return db.execute("commit");
}

void measure(PlayerWindow& window, PaintCounter& counter, int regions, int runs) {
    if (!putRegions(window.databaseConnection(), regions)) {
        std::fprintf(stderr, "cannot write %d regions\n", regions);
        return;
    }
    PlayerGlobals& g = window.globals();
    std::vector<double> turns, handlers, loads;
    int start = kFirstPage;
    for (int run = -3; run < runs; ++run) {
        g.currentPage = start;
        showPage(window, start);
        loadPageRegions(window);
        window.pagePictures().waitUntilIdle();
        QCoreApplication::processEvents();

        // loadPageRegions alone, from these regions to those of the next page and back.
        g.currentPage = start + 2;
        const Clock::time_point loadStart = Clock::now();
        loadPageRegions(window);
        const double loadMs = bench::ms(Clock::now() - loadStart);
        QCoreApplication::processEvents();
        g.currentPage = start;
        loadPageRegions(window);
        QCoreApplication::processEvents();

        const bench::TimedTurn turn = bench::clickNextPage(window, counter);
        const bool ok = turn.painted && g.currentPage == start + 2 &&
                        g.pageRegions.size() == static_cast<std::size_t>(regions);
        if (run >= 0 && ok) {
            turns.push_back(turn.paintedMs);
            handlers.push_back(turn.handlerMs);
            loads.push_back(loadMs);
        }
        start = start == kLastStart ? kFirstPage : start + 2;
    }
    const double turn = bench::spreadOf(turns).median;
    std::printf("%5d regions: turn %8.3f ms (handler %8.3f ms), loadPageRegions %8.3f ms  (n=%zu)\n", regions,
                turn, bench::spreadOf(handlers).median, bench::spreadOf(loads).median, turns.size());
}

} // namespace

int main(int argc, char** argv) {
    shareOneAllocatorArena(); // as the player starts
    int runs = 40;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--regions") == 0 && i + 1 < argc) {
            counts.push_back(std::max(1, std::atoi(argv[++i])));
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [--regions N]...\n", argv[0]);
            return 2;
        }
    }
    if (counts.empty()) counts = {5, 20, 200, 2000};
    bench::chooseGuiAndAudioDrivers();

    bench::RunDirectory run("region-turn", ZORVEL_BENCH_RUN_DIR, kFirstPage);
    if (!run.ok()) {
        std::fprintf(stderr, "cannot lay out the run directory from %s\n", ZORVEL_BENCH_RUN_DIR);
        return 1;
    }
    QApplication app(argc, argv);
    bench::enterRunDirectory(run.path());
    std::printf("medians of %d turns; every region with a Chinese text\n", runs);

    PlayerGlobals globals{RealDevices{}};
    globals.devices.programs = nullptr;
    {
        PaintCounter counter;
        PlayerWindow* window = bench::openCountedPlayerWindow(globals, counter);
        for (const int count : counts)
            measure(*window, counter, count, runs);
        std::printf("targets: 20 regions <= %.0f ms a turn; <= %.0f us a region\n", kTwentyRegionTarget,
                    kPerRegionTarget);
        bench::closePlayerWindows(window);
    }
    setRunDirectory({});
    return 0;
}
