// The authoring tool's refreshPage for a page of 20 (200, 2000) rows, timed with what the user waits for
// after it: the page image read, decoded, scaled to the page box and set, the list emptied and its lines read
// from the database and filled, then the list's layout and paint; against the floor measured in the same run.
// The page box's paint that follows is timed apart (it copies the ready picture and paints the markers, frame
// and input panel over it, as every repaint of the page area does) and added in the last line. Beside the
// wall times, the processor time of the whole process (every thread): the floor decodes on one thread,
// refreshPage in bands on several; the smooth scale of both runs in segments on Qt's own threads.
//
// Target: refreshPage with the list's layout and paint at most 1.5 x the floor (medians), the floor being
// libjpeg-turbo decoding the page's JPEG at full size plus Qt's smooth scale to the page box's client area
// (990 x 671).
//
//   bench_refresh_page [--runs N]
//
// On a copy of the demo content whose page 40 holds 20 rows, with the demo's page 40 and with a photo-like
// page of about 400 KB as its image; then with 200 and 2000 rows on the demo's page 40. On the display when
// one is set (`make bench` starts Xvfb), else on Qt's offscreen platform; the platform is printed.

#include "authoring/app.h"
#include "authoring/tool_globals.h"
#include "authoring/window/authoring_controls.h"
#include "authoring/window/authoring_window.h"
#include "bench/bench_page_floor.h"
#include "bench/bench_paint_counter.h"
#include "bench/bench_run_directory.h"
#include "bench/bench_timing.h"
#include "common/files.h"
#include "common/ini.h"
#include "common/page_archive.h"
#include "common/paths.h"
#include "common/region_table.h"
#include "common/text.h"
#include "platform/picture_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;
using zorvel::Bytes;
using zorvel::bench::median;
using zorvel::bench::timeMs;

constexpr double kTarget = 1.5; // x floor
constexpr int kPage = 40;
// The rows of the page: the demo's 20 first, then the same growth the list may see.
constexpr int kRowCounts[] = {20, 200, 2000};

// Adds rows to page 40 until it holds count; false when the database refuses one.
bool fillRows(zorvel::Connection& database, int from, int count) {
    for (int row = from; row < count; ++row) {
        const zorvel::RegionRect rect{40 * (row % 24), 20 + row % 600, 40 * (row % 24) + 35, 60 + row % 600};
        if (!zorvel::insertRegion(
                database, {std::to_string(kPage), "Sentence " + std::to_string(row) + ".",
                           zorvel::utf8ToGbk("第") + std::to_string(row) + zorvel::utf8ToGbk("句。"), rect}))
            return false;
    }
    return true;
}

// On an X server a window paints only once the server has exposed it; until then every paint timed here
// would cost nothing. False when it is not exposed within a few seconds.
bool waitUntilExposed(QWidget& window) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto exposed = [&window] { return window.windowHandle() && window.windowHandle()->isExposed(); };
    while (!exposed() && std::chrono::steady_clock::now() < deadline)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return exposed();
}

bool measure(const char* name, const Bytes& jpeg, int rows, int runs, zorvel::AuthoringWindow& window) {
    using namespace zorvel::authoring_controls;
    using zorvel::bench::timeWallAndCpu;
    if (!zorvel::writeWholeFile(zorvel::contentPath("\\book_pic\\40.jpg"), jpeg)) return false;
    auto* box = window.get<zorvel::PictureBox>(图片框_底图);
    auto* list = window.get<QTreeWidget>(超级列表框1);
    const QSize client = box->clientSize();
    zorvel::bench::PaintCounter boxPaints;
    zorvel::bench::PaintCounter listPaints;
    box->installEventFilter(&boxPaints);
    list->viewport()->installEventFilter(&listPaints);
    std::vector<double> floor;
    std::vector<double> floorCpu;
    std::vector<double> refresh;
    std::vector<double> listed;
    std::vector<double> listedCpu;
    std::vector<double> listPaint;
    std::vector<double> paint;
    std::vector<double> repaint;
    for (int run = 0; run < runs; ++run) {
        const zorvel::bench::WallAndCpu floorRun = timeWallAndCpu([&] {
            const QImage scaled = zorvel::bench::decodeFloor(jpeg, true)
                                      .scaled(client, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (scaled.isNull()) std::abort();
        });
        floor.push_back(floorRun.wallMs);
        floorCpu.push_back(floorRun.cpuMs);
        double refreshMs = 0;
        double listPaintMs = 0;
        // The list lays its lines out in its first paint after they change.
        const zorvel::bench::WallAndCpu listedRun = timeWallAndCpu([&] {
            refreshMs = timeMs([&] { zorvel::refreshPage(window); });
            listPaintMs = timeMs([&] { list->viewport()->repaint(); });
        });
        refresh.push_back(refreshMs);
        listPaint.push_back(listPaintMs);
        listed.push_back(listedRun.wallMs);
        listedCpu.push_back(listedRun.cpuMs);
        paint.push_back(timeMs([&] { box->repaint(); }));
        repaint.push_back(timeMs([&] { box->repaint(); }));
    }
    box->removeEventFilter(&boxPaints);
    list->viewport()->removeEventFilter(&listPaints);
    const int lines = list->topLevelItemCount();
    if (lines != rows || !box->hasPicture()) {
        std::fprintf(stderr, "%s: %d lines listed, picture %s\n", name, lines,
                     box->hasPicture() ? "shown" : "missing");
        return false;
    }
    // Each run paints the list once and the box twice; figures without those paints would flatter.
    if (listPaints.paints < runs || boxPaints.paints < 2 * runs) {
        std::fprintf(stderr, "%s: painted the list %d and the page box %d times in %d runs\n", name,
                     listPaints.paints, boxPaints.paints, runs);
        return false;
    }
    const double f = median(floor);
    const double l = median(listed);
    const double whole = l + median(paint);
    std::printf("%s (%zu KB), %d rows, platform %s, medians of %d runs:\n", name, jpeg.size() / 1024, rows,
                qPrintable(QGuiApplication::platformName()), runs);
    std::printf("  floor, 32-bit decode + Qt smooth scale   %6.2f ms\n", f);
    std::printf("  refreshPage                              %6.2f ms\n", median(refresh));
    std::printf("  the list's layout and paint after it     %6.2f ms\n", median(listPaint));
    std::printf("  refreshPage + the list's layout, paint   %6.2f ms  = %.2f x floor (target <= %.1f)%s\n", l,
                l / f, kTarget, l <= kTarget * f ? "" : "  MISSED");
    std::printf("  the page box's paint after it            %6.2f ms\n", median(paint));
    std::printf("  all the user waits for (the three)       %6.2f ms  = %.2f x floor\n", whole, whole / f);
    std::printf("  processor time (all threads): floor %6.2f ms, refreshPage + list %6.2f ms  = %.2f x the "
                "floor's\n",
                median(floorCpu), median(listedCpu), median(listedCpu) / median(floorCpu));
    std::printf("  a repaint of the same page               %6.2f ms\n", median(repaint));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = zorvel::bench::runsOption(argc, argv, 30);
    if (runs == 0) return 2;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);

    zorvel::bench::RunDirectory run("refresh-page", ZORVEL_BENCH_RUN_DIR, kPage);
    if (!run.ok() ||
        !zorvel::writeIniValue(run.path() / "reg" / "配置文件2.ini", zorvel::utf8ToGbk("DIY页码"),
                               zorvel::utf8ToGbk("第几页"), std::to_string(kPage))) {
        std::fprintf(stderr, "cannot lay out the run directory from %s\n", ZORVEL_BENCH_RUN_DIR);
        return 1;
    }
    zorvel::setRunDirectory(run.path());
    const Bytes demoPage = zorvel::readArchiveEntry(zorvel::embeddedPageArchive(), "40.jpg");

    bool ok = !demoPage.empty();
    {
        zorvel::ToolGlobals globals;
        // The window unpacks nothing; the page images are written by the measurement.
        zorvel::AuthoringWindow* window = zorvel::openAuthoringWindow(globals, {});
        QApplication::processEvents();
        ok = ok && waitUntilExposed(*window);
        zorvel::Connection& database = window->databaseConnection();
        ok = ok && database.execute(zorvel::utf8ToGbk("delete from 点读_听英点英_表 where 课文页码=?"),
                                    {static_cast<long long>(kPage)});
        int rows = 0;
        for (const int count : kRowCounts) {
            ok = ok && fillRows(database, rows, count) &&
                 measure("demo page 40", demoPage, count, runs, *window);
            if (count == kRowCounts[0])
                ok = ok && measure("photo-like page", zorvel::bench::photoLikePage(), count, runs, *window);
            rows = count;
        }
        delete window; // writes the page into the copy's INI; no player is beside it to start
        zorvel::freeToolGlobals(globals);
    }
    zorvel::setRunDirectory({});
    if (!ok) {
        std::fprintf(stderr, "the measurement could not be set up\n");
        return 1;
    }
    return 0;
}
