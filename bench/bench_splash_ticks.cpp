// The splash's ticks in the player's own process: a copy of the demo content in a temporary run directory,
// the splash with its real 70 ms timer and the real background unpack, until PlayerWindow is exposed with
// the remembered page 40. The clock starts when the splash opens, after QApplication, audio and voice are
// set up: the start as the user waits for it, from the exec, is bench_startup's.
//
// Targets: the largest gap between two splash ticks < 90 ms; resident memory with the page shown < 120 MB.
//
//   bench_splash_ticks [--product-size] [--ticks]
//     --product-size  unpack a synthetic archive of the product's size (39 noisy JPEG spreads, ~15 MB)
//                     instead of the demo archive the program carries
//     --ticks         also print the time of every tick
//
// Reading the figures: a control thread sleeps to the same 70 ms schedule meanwhile; when its largest gap
// is as large as the splash's, the lateness is the machine's (a loaded or virtual machine wakes threads
// tens of ms late), not the program's. "busy per tick interval" is the window thread's own work per tick.
//
// One start-up per process (the resident memory of a second start-up in the same process says little).
// Without a display it runs on Qt's offscreen platform; SDL audio goes to the dummy driver unless set.

#include "bench/bench_archive.h"
#include "bench/bench_process.h"
#include "bench/bench_run_directory.h"
#include "common/files.h"
#include "common/ini.h"
#include "common/page_archive.h"
#include "common/paths.h"
#include "common/text.h"
#include "platform/picture_box.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/startup/background_unpack.h"
#include "player/startup/splash_window.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kGapTarget = 90.0;     // ms
constexpr double kMemoryTarget = 120.0; // MB
constexpr int kGiveUpMilliseconds = 60'000;
// 23 ticks widen the splash; the 24th stops the timer, pauses and opens PlayerWindow.
constexpr std::size_t kTicksToPlayerWindow = 24;

double millisecondsSince(Clock::time_point start, Clock::time_point at) {
    return std::chrono::duration<double, std::milli>(at - start).count();
}

struct Figures {
    std::vector<Clock::time_point> ticks;
    std::vector<double> tickHandlerMs; // time spent inside each tick's handler
    Clock::time_point splashOpened;
    Clock::time_point playerWindowRequested;
    Clock::time_point playerWindowCreated;
    Clock::time_point pageShown;
    std::atomic<Clock::rep> unpackStart{0};
    std::atomic<Clock::rep> unpackEnd{0};
    // The window thread's longest single event while the splash grows, what it was and when it began:
    // tells a thread kept busy from a thread woken late.
    double longestEventMs = 0;
    Clock::time_point longestEventAt;
    std::string longestEvent;
    // The window thread's total event time after each growing tick up to the next one (ms), the tick's
    // own handler included: the part of the 70 ms the program itself uses.
    std::vector<double> busyAfterTick;
    // A control: a plain thread sleeping to the same 70 ms schedule at the same time, touching nothing.
    // Its gaps are the machine's own wake-up jitter, which no change in the program can remove.
    std::vector<Clock::time_point> controlTicks;
    double rssMb = -1;
    double peakRssMb = -1;
    bool pageImageShown = false;
    bool done = false;
};

Clock::time_point fromRep(Clock::rep rep) {
    return Clock::time_point(Clock::duration(rep));
}

void report(const Figures& f, const char* archiveName, std::size_t archiveBytes, bool listTicks) {
    std::printf("platform: %s, archive: %s, %zu bytes\n", qPrintable(QGuiApplication::platformName()),
                archiveName, archiveBytes);
    if (f.ticks.size() < 2) {
        std::printf("only %zu ticks\n", f.ticks.size());
        return;
    }
    const Clock::time_point t0 = f.splashOpened;
    const Clock::time_point unpackStart = fromRep(f.unpackStart.load());
    const Clock::time_point unpackEnd = fromRep(f.unpackEnd.load());
    const bool unpacked = f.unpackEnd.load() != 0;

    std::vector<double> gaps;
    std::vector<double> unpackGaps;
    for (std::size_t i = 1; i < f.ticks.size(); ++i) {
        const double gap = millisecondsSince(f.ticks[i - 1], f.ticks[i]);
        gaps.push_back(gap);
        // A gap counts as "during the unpack" when the unpack ran for any part of it.
        const Clock::time_point end = unpacked ? unpackEnd : Clock::time_point::max();
        if (f.unpackStart.load() != 0 && f.ticks[i] > unpackStart && f.ticks[i - 1] < end)
            unpackGaps.push_back(gap);
    }
    auto largest = [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    };
    auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v)
            sum += x;
        return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    };
    // The last tick's handler holds the 1500 ms pause and opens PlayerWindow: not a tick's own cost.
    const std::vector<double> growthHandlers(f.tickHandlerMs.begin(), f.tickHandlerMs.end() - 1);

    std::printf("ticks: %zu, first %.1f ms after the splash opened\n", f.ticks.size(),
                millisecondsSince(t0, f.ticks.front()));
    std::printf(
        "gap between ticks: largest %.1f ms, mean %.1f ms over %zu gaps (target: largest < %.0f ms)%s\n",
        largest(gaps), mean(gaps), gaps.size(), kGapTarget, largest(gaps) < kGapTarget ? "" : "  MISSED");
    if (unpacked)
        std::printf("unpack: %.1f ms, from %.1f to %.1f ms after the splash opened\n",
                    millisecondsSince(unpackStart, unpackEnd), millisecondsSince(t0, unpackStart),
                    millisecondsSince(t0, unpackEnd));
    else
        std::printf("unpack: still running when PlayerWindow showed its page\n");
    std::printf("gaps while unpacking: %zu, largest %.1f ms, mean %.1f ms\n", unpackGaps.size(),
                largest(unpackGaps), mean(unpackGaps));
    std::printf("tick handler (growing ticks): largest %.2f ms, mean %.2f ms\n", largest(growthHandlers),
                mean(growthHandlers));
    std::vector<double> controlGaps;
    for (std::size_t i = 1; i < f.controlTicks.size(); ++i)
        controlGaps.push_back(millisecondsSince(f.controlTicks[i - 1], f.controlTicks[i]));
    std::printf("control thread (plain sleep to the same schedule): largest gap %.1f ms, mean %.1f ms over "
                "%zu gaps\n",
                largest(controlGaps), mean(controlGaps), controlGaps.size());
    std::vector<double> busy = f.busyAfterTick;
    std::sort(busy.begin(), busy.end());
    if (!busy.empty())
        std::printf("window thread busy per tick interval: median %.1f ms, largest %.1f ms\n",
                    busy[busy.size() / 2], busy.back());
    std::printf(
        "window thread while growing: longest event %.1f ms (%s), at %.1f ms after the splash opened\n",
        f.longestEventMs, f.longestEvent.c_str(), millisecondsSince(t0, f.longestEventAt));
    std::printf("PlayerWindow: requested %.0f ms after the splash opened, created event + show %.1f ms, "
                "exposed %.0f ms after the splash opened; page 40 picture %s\n",
                millisecondsSince(t0, f.playerWindowRequested),
                millisecondsSince(f.playerWindowRequested, f.playerWindowCreated),
                millisecondsSince(t0, f.pageShown), f.pageImageShown ? "shown" : "NOT shown");
    std::printf(
        "resident memory with the page shown: VmRSS %.1f MB (peak VmHWM %.1f MB) (target < %.0f MB)%s\n",
        f.rssMb, f.peakRssMb, kMemoryTarget, f.rssMb < kMemoryTarget ? "" : "  MISSED");
    if (listTicks) {
        for (std::size_t i = 0; i < f.ticks.size(); ++i)
            std::printf("  tick %2zu at %8.1f ms%s  handler %.2f ms\n", i + 1,
                        millisecondsSince(t0, f.ticks[i]),
                        i == 0 ? "          " : qPrintable(QString::asprintf("  gap %5.1f", gaps[i - 1])),
                        f.tickHandlerMs[i]);
    }
}

// Times every event the window thread delivers at the outermost level while the splash grows.
class BenchApplication : public QApplication {
  public:
    BenchApplication(int& argc, char** argv, Figures& figures)
        : QApplication(argc, argv), m_figures(figures) {}

    bool notify(QObject* receiver, QEvent* event) override {
        const bool outermost = m_depth == 0;
        const bool growing = !m_figures.ticks.empty() && m_figures.ticks.size() < kTicksToPlayerWindow;
        const QEvent::Type type = event->type();
        const Clock::time_point start = Clock::now();
        ++m_depth;
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        if (outermost && growing && m_figures.ticks.size() < kTicksToPlayerWindow) {
            const double ms = millisecondsSince(start, Clock::now());
            m_figures.busyAfterTick.resize(m_figures.ticks.size());
            m_figures.busyAfterTick.back() += ms;
            if (ms > m_figures.longestEventMs) {
                m_figures.longestEventMs = ms;
                m_figures.longestEventAt = start;
                m_figures.longestEvent = std::string("event ") + std::to_string(static_cast<int>(type)) +
                                         " to " + receiver->metaObject()->className();
            }
        }
        return result;
    }

  private:
    Figures& m_figures;
    int m_depth = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    using namespace zorvel;

    bool productSize = false;
    bool listTicks = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--product-size") == 0)
            productSize = true;
        else if (std::strcmp(argv[i], "--ticks") == 0)
            listTicks = true;
        else {
            std::fprintf(stderr, "usage: %s [--product-size] [--ticks]\n", argv[0]);
            return 2;
        }
    }
    bench::chooseGuiAndAudioDrivers();

    bench::RunDirectory run("startup", ZORVEL_BENCH_RUN_DIR, 40);
    if (!run.ok()) {
        std::fprintf(stderr, "cannot lay out the run directory from %s\n", ZORVEL_BENCH_RUN_DIR);
        return 1;
    }
    Bytes productArchive;
    std::span<const unsigned char> archive = embeddedPageArchive();
    if (productSize) {
        const fs::path file = run.path() / "product-allpic.zip";
        if (bench::makeArchive(file)) productArchive = readWholeFile(file);
        if (productArchive.empty()) {
            std::fprintf(stderr, "could not build the product-size archive\n");
            return 1;
        }
        fs::remove(file);
        archive = productArchive;
    }
    if (archive.empty()) {
        std::fprintf(stderr, "no page archive to unpack\n");
        return 1;
    }

    Figures figures;
    BenchApplication app(argc, argv, figures);
    setRunDirectory(run.path());
    std::error_code ignored;
    fs::current_path(run.path(), ignored);

    // Held so that the globals go at the point the program frees them, before the figures are printed.
    std::optional<PlayerGlobals> ownedGlobals;
    PlayerGlobals& globals = ownedGlobals.emplace(RealDevices{});
    {
        BackgroundUnpack unpack;
        QPointer<PlayerWindow> playerWindow;
        SplashHooks hooks{
            .startUnpack =
                [&] {
                    unpack.start([&figures, archive] {
                        figures.unpackStart = Clock::now().time_since_epoch().count();
                        unpackPageArchive(archive);
                        figures.unpackEnd = Clock::now().time_since_epoch().count();
                    });
                },
            .wait = {},
            .openPlayerWindow =
                [&] {
                    figures.playerWindowRequested = Clock::now();
                    playerWindow = openPlayerWindow(globals);
                    figures.playerWindowCreated = Clock::now();
                },
        };
        std::atomic<bool> growing{true};
        figures.splashOpened = Clock::now();
        std::thread control([&figures, &growing] {
            Clock::time_point next = figures.splashOpened;
            while (growing.load()) {
                next += std::chrono::milliseconds(SplashWindow::kTickMilliseconds);
                std::this_thread::sleep_until(next);
                figures.controlTicks.push_back(Clock::now());
            }
        });
        SplashWindow* splash = openSplashWindow(globals, std::move(hooks));
        // The tick is observed around the splash's own handler; the timer cannot have fired yet.
        splash->timer().setTickHandler([&figures, &growing, splash] {
            const Clock::time_point at = Clock::now();
            figures.ticks.push_back(at);
            if (figures.ticks.size() == kTicksToPlayerWindow) growing = false;
            splash->onSplashTimerTick();
            figures.tickHandlerMs.push_back(millisecondsSince(at, Clock::now()));
        });

        // PlayerWindow counts as exposed at the first poll that finds it so (within 10 ms).
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!playerWindow || !playerWindow->isVisible()) return;
            const QWindow* handle = playerWindow->windowHandle();
            if (!handle || !handle->isExposed()) return;
            poll.stop();
            figures.pageShown = Clock::now();
            // Memory is read once the first paint and the splash's close have gone through.
            QTimer::singleShot(200, [&] {
                if (auto* page =
                        playerWindow ? playerWindow->get<PictureBox>(player_controls::图片框_底图) : nullptr)
                    figures.pageImageShown = page->hasPicture();
                figures.rssMb = bench::statusMegabytes("VmRSS");
                figures.peakRssMb = bench::statusMegabytes("VmHWM");
                figures.done = true;
                if (playerWindow) playerWindow->close();
                QApplication::quit();
            });
        });
        poll.start();
        QTimer::singleShot(kGiveUpMilliseconds, [] { QApplication::quit(); });
        app.exec();
        growing = false;
        control.join();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (!window->parentWidget()) delete window;
    }
    ownedGlobals.reset();
    setRunDirectory({});

    if (!figures.done) {
        std::fprintf(stderr, "PlayerWindow did not show its page within %d ms\n", kGiveUpMilliseconds);
        return 1;
    }
    report(figures, productSize ? "synthetic product-size" : "embedded demo", archive.size(), listTicks);
    return 0;
}
