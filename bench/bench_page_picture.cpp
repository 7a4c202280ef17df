// The page picture of a page turn, timed: from the page's file to its image painted in the 992 x 673
// page box, for a demo page and for a photo-like page of about 400 KB, against the floor measured in the
// same run.
//
// Targets: a page not seen before costs at most 1.2 x the floor (median); a repaint of a ready page
// about 1 ms.
//
//   bench_page_picture [--runs N]
//
// The floor: libjpeg-turbo decoding the JPEG at full size, plus Qt's smooth scale to the box's client area
// (990 x 671). It is measured twice: decoding to libjpeg's plain RGB output (Qt's scale then converts it
// to 32 bits first) and decoding straight to 32 bits, the lower of the two and the one the target is
// measured against. "ours" is what a page turn does: readPageImage, decodePicture
// straight to 32 bits, PictureBox::setPicture and one paint, which scales once. "before" is the former
// road for comparison: Qt's JPEG reader and a smooth rescale in every paint. The regions of the page and
// the page-turn handler itself are not in these figures. Beside the wall times, the processor time of the
// whole process (every thread) for the floor, which decodes on one thread, and for ours, which decodes in
// bands on several; the floor's smooth scale runs in segments on Qt's own threads. On the display when one
// is set (`make bench` starts Xvfb), else on Qt's offscreen platform; the platform is printed.

#include "bench/bench_page_floor.h"
#include "bench/bench_timing.h"
#include "common/files.h"
#include "common/page_archive.h"
#include "common/page_image.h"
#include "common/paths.h"
#include "platform/picture_box.h"
#include "platform/picture_decode.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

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
using zorvel::bench::decodeFloor;
using zorvel::bench::median;
using zorvel::bench::photoLikePage;
using zorvel::bench::timeMs;

constexpr double kNewPageTarget = 1.2; // x floor
constexpr int kBoxWidth = 992;
constexpr int kBoxHeight = 673;

// The page box as the player's form has it, in a shown window.
struct Stage {
    QWidget window;
    zorvel::PictureBox* box = nullptr;

    Stage() {
        window.resize(1024, 765);
        box = new zorvel::PictureBox(&window);
        box->setFrameStyle(QFrame::Box | QFrame::Plain);
        box->setLineWidth(1);
        box->setGeometry(16, 15, kBoxWidth, kBoxHeight);
        window.show();
        QApplication::processEvents();
    }
};

// The former picture box: the full-size pixmap smoothly rescaled in every paint.
class RescalingBox : public QWidget {
  public:
    using QWidget::QWidget;
    QPixmap picture;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect().adjusted(1, 1, -1, -1), picture);
    }
};

struct Figures {
    double rgbFloor = 0;
    double floor = 0;
    double ours = 0;
    double before = 0;
    double repaint = 0;
    double beforeRepaint = 0;
    double floorCpu = 0;
    double oursCpu = 0;
};

Figures measure(const char* name, const Bytes& jpeg, int runs, Stage& stage, RescalingBox& oldBox) {
    // The two boxes lie in windows of their own: a covered widget would skip its paint.
    zorvel::writeWholeFile(zorvel::contentPath("\\book_pic\\page.jpg"), jpeg);
    const QSize client(kBoxWidth - 2, kBoxHeight - 2);
    std::vector<double> rgbFloor;
    std::vector<double> floor;
    std::vector<double> ours;
    std::vector<double> before;
    std::vector<double> repaint;
    std::vector<double> beforeRepaint;
    std::vector<double> floorCpu;
    std::vector<double> oursCpu;
    Bytes pageImageBytes;
    for (int run = 0; run < runs; ++run) {
        for (const bool to32Bits : {false, true}) {
            const zorvel::bench::WallAndCpu timed = zorvel::bench::timeWallAndCpu([&] {
                const QImage scaled = zorvel::bench::decodeFloor(jpeg, to32Bits)
                                          .scaled(client, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                if (scaled.isNull()) std::abort();
            });
            (to32Bits ? floor : rgbFloor).push_back(timed.wallMs);
            if (to32Bits) floorCpu.push_back(timed.cpuMs);
        }
        // A new picture each run: nothing of the run before is reused.
        stage.box->setPicture(QPixmap());
        const zorvel::bench::WallAndCpu timed = zorvel::bench::timeWallAndCpu([&] {
            const Bytes bytes = zorvel::readPageImage(pageImageBytes, "page");
            stage.box->setPicture(zorvel::decodePicture(bytes));
            stage.box->repaint();
        });
        ours.push_back(timed.wallMs);
        oursCpu.push_back(timed.cpuMs);
        repaint.push_back(timeMs([&] { stage.box->repaint(); }));
        before.push_back(timeMs([&] {
            const Bytes bytes = zorvel::readPageImage(pageImageBytes, "page");
            oldBox.picture =
                QPixmap::fromImage(QImage::fromData(bytes.data(), static_cast<int>(bytes.size())));
            oldBox.repaint();
        }));
        beforeRepaint.push_back(timeMs([&] { oldBox.repaint(); }));
    }
    Figures figures{median(rgbFloor), median(floor),         median(ours),     median(before),
                    median(repaint),  median(beforeRepaint), median(floorCpu), median(oursCpu)};
    std::printf("%s (%zu KB), platform %s, medians of %d runs:\n", name, jpeg.size() / 1024,
                qPrintable(QGuiApplication::platformName()), runs);
    std::printf("  floor, RGB decode + Qt smooth scale               %6.2f ms\n", figures.rgbFloor);
    std::printf("  floor, 32-bit decode + Qt smooth scale            %6.2f ms\n", figures.floor);
    std::printf(
        "  ours: new page, read + decode + set + paint       %6.2f ms  = %.2f x floor (target <= %.1f)%s\n",
        figures.ours, figures.ours / figures.floor, kNewPageTarget,
        figures.ours <= kNewPageTarget * figures.floor ? "" : "  MISSED");
    std::printf("  processor time (all threads): floor %6.2f ms, ours %6.2f ms  = %.2f x the floor's\n",
                figures.floorCpu, figures.oursCpu, figures.oursCpu / figures.floorCpu);
    std::printf("  ours: repaint of the ready page                   %6.2f ms\n", figures.repaint);
    std::printf("  before: Qt reader + rescale in paint              %6.2f ms  = %.2f x floor\n",
                figures.before, figures.before / figures.floor);
    std::printf("  before: repaint (rescales)                        %6.2f ms\n", figures.beforeRepaint);
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 30;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);

    std::string pattern = (fs::temp_directory_path() / "zorvel-bench-page-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const fs::path run = pattern;
    fs::create_directories(run / "book_pic");
    zorvel::setRunDirectory(run);

    const Bytes demoPage = zorvel::readArchiveEntry(zorvel::embeddedPageArchive(), "40.jpg");
    if (demoPage.empty()) {
        std::fprintf(stderr, "the program carries no page 40\n");
        return 1;
    }
    Stage stage;
    RescalingBox oldBox;
    oldBox.resize(kBoxWidth, kBoxHeight);
    oldBox.show();
    QApplication::processEvents();

    measure("demo page 40", demoPage, runs, stage, oldBox);
    measure("photo-like page", photoLikePage(), runs, stage, oldBox);

    std::error_code ignored;
    fs::remove_all(run, ignored);
    return 0;
}
