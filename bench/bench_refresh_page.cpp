// The authoring tool's refreshPage for a page of 20 rows, timed: the page image read, decoded, scaled to the
// page box and set, the list emptied and its 20 lines read from the database and filled; against the floor
// measured in the same run. The page box's paint
// that follows is timed apart: it copies the ready picture and paints the markers, frame and input panel
// over it, as every repaint of the page area does.
//
// Target: refreshPage at most 1.2 x the floor (medians), the floor being libjpeg-turbo decoding the page's
// JPEG at full size plus Qt's smooth scale to the page box's client area (990 x 671).
//
//   [ZORVEL_BENCH_ROWS=rows] bench_refresh_page [--runs N]
//
// On a copy of the demo content whose page 40 holds 20 rows; once with the demo's page 40 and once with a
// photo-like page of about 400 KB as its image. Without a display it runs on Qt's offscreen platform.

#include "authoring/app.h"
#include "authoring/tool_globals.h"
#include "authoring/window/authoring_controls.h"
#include "authoring/window/authoring_window.h"
#include "bench/bench_page_floor.h"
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
#include <QTreeWidget>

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

constexpr double kTarget = 1.2; // x floor
constexpr int kPage = 40;
// ZORVEL_BENCH_ROWS sets how many rows the page holds, for the growth with the list's length.
int rowCount() {
    const char* rows = std::getenv("ZORVEL_BENCH_ROWS");
    return rows && std::atoi(rows) > 0 ? std::atoi(rows) : 20;
}
const int kRows = rowCount();

bool measure(const char* name, const Bytes& jpeg, int runs, zorvel::AuthoringWindow& window) {
    using namespace zorvel::authoring_controls;
    if (!zorvel::writeWholeFile(zorvel::contentPath("\\book_pic\\40.jpg"), jpeg)) return false;
    auto* box = window.get<zorvel::PictureBox>(图片框_底图);
    const QSize client = box->clientSize();
    std::vector<double> floor;
    std::vector<double> refresh;
    std::vector<double> paint;
    std::vector<double> repaint;
    for (int run = 0; run < runs; ++run) {
        floor.push_back(timeMs([&] {
            const QImage scaled = zorvel::bench::decodeFloor(jpeg, true)
                                      .scaled(client, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (scaled.isNull()) std::abort();
        }));
        refresh.push_back(timeMs([&] { zorvel::refreshPage(window); }));
        paint.push_back(timeMs([&] { box->repaint(); }));
        repaint.push_back(timeMs([&] { box->repaint(); }));
    }
    const int lines = window.get<QTreeWidget>(超级列表框1)->topLevelItemCount();
    if (lines != kRows || !box->hasPicture()) {
        std::fprintf(stderr, "%s: %d lines listed, picture %s\n", name, lines,
                     box->hasPicture() ? "shown" : "missing");
        return false;
    }
    const double f = median(floor);
    const double r = median(refresh);
    std::printf("%s (%zu KB), %d rows, medians of %d runs:\n", name, jpeg.size() / 1024, kRows, runs);
    std::printf("  floor, 32-bit decode + Qt smooth scale   %6.2f ms\n", f);
    std::printf("  refreshPage                              %6.2f ms  = %.2f x floor (target <= %.1f)%s\n", r,
                r / f, kTarget, r <= kTarget * f ? "" : "  MISSED");
    std::printf("  the page box's paint after it            %6.2f ms\n", median(paint));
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
        zorvel::Connection& database = window->databaseConnection();
        ok = ok && database.execute(zorvel::utf8ToGbk("delete from 点读_听英点英_表 where 课文页码=?"),
                                    {static_cast<long long>(kPage)});
        for (int row = 0; ok && row < kRows; ++row) {
            const zorvel::RegionRect rect{40 * row, 20 + row, 40 * row + 35, 60 + row};
            ok = zorvel::insertRegion(
                database, {std::to_string(kPage), "Sentence " + std::to_string(row) + ".",
                           zorvel::utf8ToGbk("第") + std::to_string(row) + zorvel::utf8ToGbk("句。"), rect});
        }
        ok = ok && measure("demo page 40", demoPage, runs, *window) &&
             measure("photo-like page", zorvel::bench::photoLikePage(), runs, *window);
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
