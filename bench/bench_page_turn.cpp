// A page turn with 后页, timed in the player: from the click to the new page's image painted and its
// regions in place, on the demo content and on a photo-like archive of the product's size (39 spreads,
// about 15 MB), against the floor measured in the same run on the same JPEGs.
//
// Targets (medians): a turn to the spread prepared in the background costs at most 2 ms; a turn to a
// page not prepared at most 1.2 x the floor; resident memory with the 15 MB archive below 100 MB.
//
//   bench_page_turn [--runs N]
//
// The floor: libjpeg-turbo decoding the page's JPEG at full size plus Qt's smooth scale to 990 x 671.
// "prepared": the spreads beside the page shown have been made ready by the worker (as they are once
// the learner has looked at a page for a moment). "not prepared": the prepared pictures are dropped
// first, so the window thread decodes the page itself. Each figure is the click (the handler: sounds,
// page image, regions) plus the event processing that paints the window. The real audio device plays
// the page-turn sound (SDL's dummy driver unless SDL_AUDIODRIVER says otherwise). On the display when one
// is set (`make bench` starts Xvfb), else on Qt's offscreen platform; the platform is printed. Each archive
// is unpacked and then given back, as the player gives back the memory of the archive it carries once it is
// unpacked.

#include "bench/bench_archive.h"
#include "bench/bench_page_floor.h"
#include "bench/bench_paint_counter.h"
#include "bench/bench_player_window.h"
#include "bench/bench_process.h"
#include "bench/bench_run_directory.h"
#include "bench/bench_stats.h"
#include "bench/bench_timing.h"
#include "common/files.h"
#include "common/page_archive.h"
#include "common/paths.h"
#include "platform/picture_box.h"
#include "player/app.h"
#include "player/navigation/page_display.h"
#include "player/navigation/page_rules.h"
#include "player/player_globals.h"
#include "player/window/page_pictures.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"
#include "player/window/window_routines.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace zorvel;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kPreparedTarget = 2.0;   // ms
constexpr double kNewPageTarget = 1.2;    // x floor
constexpr double kMemoryTarget = 100.0;   // MB
constexpr int kFirstStart = 2;            // the turns go from 2 -> 4 up to 70 -> 72, then again
constexpr int kLastStart = kLastPage - 2; // 70

using bench::PaintCounter;

struct Figures {
    std::vector<double> floor;
    std::vector<double> prepared;
    std::vector<double> notPrepared;
    std::vector<double> preparedHandler; // the click alone, without the paint
    std::vector<double> notPreparedHandler;
    int unpainted = 0;
};

void emptyPageFolder() {
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(contentPath("\\book_pic"), ignored))
        if (entry.is_regular_file()) fs::remove(entry.path(), ignored);
}

// Shows start, lets the worker finish, drops its pictures unless prepared, then times 后页.
void timeTurn(PlayerWindow& window, int start, bool prepared, PaintCounter& counter, Figures& figures) {
    PlayerGlobals& g = window.globals();
    g.currentPage = start;
    showPage(window, start);
    window.pagePictures().waitUntilIdle();
    if (!prepared) {
        const QSize size = window.get<PictureBox>(player_controls::图片框_底图)->clientSize();
        window.pagePictures().prepare(start, {}, size);
    }
    QCoreApplication::processEvents();
    const bench::TimedTurn turn = bench::clickNextPage(window, counter);
    if (!turn.painted || g.currentPage != start + 2) {
        ++figures.unpainted;
        return;
    }
    (prepared ? figures.prepared : figures.notPrepared).push_back(turn.paintedMs);
    (prepared ? figures.preparedHandler : figures.notPreparedHandler).push_back(turn.handlerMs);
    if (!prepared) window.pagePictures().waitUntilIdle(); // the next turn starts from a quiet worker
}

// Unpacks the archive into book_pic, then has release give back the archive's memory, as the player
// does once its carried archive is unpacked.
void measure(const char* name, std::span<const unsigned char> archive, const std::function<void()>& release,
             int runs, PlayerWindow& window, PaintCounter& counter) {
    emptyPageFolder();
    unpackPageArchive(archive);
    const std::size_t archiveKb = archive.size() / 1024;
    release();
    Figures figures;
    int start = kFirstStart;
    for (int run = -2; run < runs; ++run) {
        const Bytes jpeg = readWholeFile(contentPath("\\book_pic\\" + std::to_string(start + 2) + ".jpg"));
        const Clock::time_point floorStart = Clock::now();
        const QImage floor = bench::floorPicture(jpeg);
        const double floorMs = bench::ms(Clock::now() - floorStart);
        if (floor.isNull()) {
            std::fprintf(stderr, "page %d of %s does not decode\n", start + 2, name);
            return;
        }
        Figures warmUp;
        Figures& into = run < 0 ? warmUp : figures;
        if (run >= 0) figures.floor.push_back(floorMs);
        timeTurn(window, start, true, counter, into);
        timeTurn(window, start, false, counter, into);
        start = start == kLastStart ? kFirstStart : start + 2;
    }
    const double floor = bench::spreadOf(figures.floor).median;
    const double prepared = bench::spreadOf(figures.prepared).median;
    const double notPrepared = bench::spreadOf(figures.notPrepared).median;
    std::printf("%s, %zu KB archive, medians of %d turns:\n", name, archiveKb, runs);
    std::printf("  floor: 32-bit decode + Qt smooth scale of the page reached   %7.2f ms\n", floor);
    std::printf(
        "  后页 to a prepared spread, click to painted                  %7.2f ms  (target <= %.0f ms)%s\n",
        prepared, kPreparedTarget, prepared <= kPreparedTarget ? "" : "  MISSED");
    std::printf("     of which the handler (sounds, image, regions)            %7.2f ms\n",
                bench::spreadOf(figures.preparedHandler).median);
    std::printf("  后页 to a page not prepared, click to painted                %7.2f ms  = %.2f x floor "
                "(target <= %.1f)%s\n",
                notPrepared, notPrepared / floor, kNewPageTarget,
                notPrepared <= kNewPageTarget * floor ? "" : "  MISSED");
    std::printf("     of which the handler (sounds, image, regions)            %7.2f ms\n",
                bench::spreadOf(figures.notPreparedHandler).median);
    bench::printSpread("  prepared, spread:", figures.prepared);
    bench::printSpread("  not prepared, spread:", figures.notPrepared);
    if (figures.unpainted > 0) std::printf("  turns that painted nothing: %d\n", figures.unpainted);
}

} // namespace

int main(int argc, char** argv) {
    shareOneAllocatorArena(); // as the player starts
    const int runs = bench::runsOption(argc, argv, 40);
    if (runs == 0) return 2;
    bench::chooseGuiAndAudioDrivers();

    bench::RunDirectory run("page-turn", ZORVEL_BENCH_RUN_DIR, kFirstStart);
    if (!run.ok()) {
        std::fprintf(stderr, "cannot lay out the run directory from %s\n", ZORVEL_BENCH_RUN_DIR);
        return 1;
    }
    Bytes productArchive = bench::productSizeArchive(run.path());
    if (productArchive.empty() || embeddedPageArchive().empty()) {
        std::fprintf(stderr, "no page archive to turn through\n");
        return 1;
    }

    QApplication app(argc, argv);
    bench::enterRunDirectory(run.path());

    PlayerGlobals globals{RealDevices{}};
    globals.devices.programs = nullptr; // the run directory goes with the benchmark; no clean-up process
    {
        PaintCounter counter;
        PlayerWindow* window = bench::openCountedPlayerWindow(globals, counter);

        measure("demo content", embeddedPageArchive(), releaseEmbeddedPageArchive, runs, *window, counter);
        measure(
            "photo-like pages", productArchive, [&productArchive] { Bytes().swap(productArchive); }, runs,
            *window, counter);
        const double rss = bench::statusMegabytes("VmRSS");
        std::printf("resident memory after the photo-like turns: VmRSS %.1f MB (peak VmHWM %.1f MB, which "
                    "includes making the archive) (target < %.0f MB)%s\n",
                    rss, bench::statusMegabytes("VmHWM"), kMemoryTarget,
                    rss < kMemoryTarget ? "" : "  MISSED");

        bench::closePlayerWindows(window);
    }
    setRunDirectory({});
    return 0;
}
