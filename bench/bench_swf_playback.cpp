// The unit animations in our own SWF player (dlls/swfplayer: Ruffle inside Qt WebEngine), timed on a real
// X server: the player opens the list on page 10 and the first animation is picked; the pick's handler
// calls the Flash-playing library, which starts the player and returns once its window is there, and the
// handler moves that window beside the page. The clock stops when the movie's first frame shows in the
// window (the unit's colour of the title card, read back from the X server). With the animation open,
// the memory of the player's process tree is the PSS sum of every process of its session.
//
// Targets: pick to first frame painted < 1500 ms (median); PSS sum < 300 MiB. A Chromium app window
// hosting the same Ruffle took about 450 MiB in 10 processes.
//
//   bench_swf_playback [--runs N]     (default 7, after one start that is not counted)
//
// Needs an X server: `make bench` starts Xvfb for it when no display is set.

#include "bench/bench_process.h"
#include "bench/bench_run_directory.h"
#include "bench/bench_stats.h"
#include "bench/bench_timing.h"
#include "common/animation_files.h"
#include "common/paths.h"
#include "platform/open_windows.h"
#include "platform/playswf/player_processes.h"
#include "platform/window_search.h"
#include "player/animations/unit_animations.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros clash with Qt's headers.
#include "platform/x11_windows.h"

#include <X11/Xutil.h>

namespace {

using namespace zorvel;
using namespace zorvel::bench;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kPage = 10;
constexpr double kFirstFrameTarget = 1500.0; // ms
constexpr double kMemoryTarget = 300.0;      // MiB
constexpr double kChromiumLauncherMemory = 450.0;
// The demo's unit 1 colour, and enough of it to be the title card.
constexpr std::uint32_t kUnitColour = 0x3c8dde;
constexpr std::size_t kCardPixels = 50'000;
// How long the animation plays before its memory is read.
constexpr auto kSettle = 3s;

struct Session {
    pid_t leader = 0;
    std::vector<pid_t> members() const { return flash::sessionProcesses(leader); }
    double pssMegabytes(int* processes) const {
        double sum = 0;
        *processes = 0;
        for (const pid_t pid : members()) {
            std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
            std::string line;
            while (std::getline(rollup, line)) {
                if (line.rfind("Pss:", 0) == 0) {
                    sum += std::strtod(line.c_str() + 4, nullptr) / 1024.0;
                    ++*processes;
                    break;
                }
            }
        }
        return sum;
    }
    bool end() const {
        for (const pid_t pid : members())
            ::kill(pid, SIGTERM);
        const Clock::time_point deadline = Clock::now() + 30s;
        while (!members().empty()) {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }
};

// Pixels of the window in the unit's colour, as the X server has them now.
std::size_t cardPixels(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return 0;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return 0;
    std::size_t count = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const auto near = [](unsigned long a, unsigned long b) { return (a > b ? a - b : b - a) <= 6; };
            if (near((pixel >> 16) & 0xFF, (kUnitColour >> 16) & 0xFF) &&
                near((pixel >> 8) & 0xFF, (kUnitColour >> 8) & 0xFF) &&
                near(pixel & 0xFF, kUnitColour & 0xFF))
                ++count;
        }
    }
    XDestroyImage(image);
    return count;
}

} // namespace

int main(int argc, char* argv[]) {
    const int runs = runsOption(argc, argv, 7);
    if (runs == 0) return 2;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_swf_playback needs an X server (DISPLAY); `make bench` starts Xvfb\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);

    // The built run directory's dlls: the library, our player and Ruffle's files beside it.
    RunDirectory run("swf", ZORVEL_BENCH_RUN_DIR, kPage);
    const Text name = animationFilesOfUnit("Unit 1").front();
    std::error_code copied;
    fs::copy_file(fs::path(ZORVEL_BENCH_RUN_DIR) / "flash" / "swf" / gbkToUtf8(name),
                  run.path() / "flash" / "swf" / gbkToUtf8(name), copied);
    if (!run.ok() || copied || !fs::exists(run.path() / "dlls" / "swfplayer")) {
        std::fprintf(stderr, "cannot lay out the run directory from %s (is swfplayer built?)\n",
                     ZORVEL_BENCH_RUN_DIR);
        return 1;
    }
    QApplication app(argc, argv);
    setRunDirectory(run.path());
    std::error_code ignored;
    fs::current_path(run.path(), ignored);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;

    int status = 0;
    PlayerGlobals globals{RealDevices{}};
    {
        PlayerWindow* window = openPlayerWindow(globals);
        QCoreApplication::processEvents();
        globals.currentPage = kPage;
        std::printf("platform: %s, runs: %d (after one start not counted)\n",
                    qPrintable(QGuiApplication::platformName()), runs);

        std::vector<double> toReturn;
        std::vector<double> toFrame;
        std::vector<double> memory;
        int processes = 0;
        for (int i = -1; i < runs; ++i) {
            window->get<QPushButton>(player_controls::超级按钮_单元动画)->click();
            auto* list = window->get<QListWidget>(player_controls::列表框_flash动画);
            list->setCurrentRow(0);
            const Clock::time_point picked = Clock::now();
            onAnimationListItemSelected(*window);
            const Clock::time_point returned = Clock::now();
            const auto player = static_cast<Window>(findWindowByTitle(kFlashPlayerTitle));
            if (player == 0) {
                std::fprintf(stderr, "run %d: no window of the player\n", i);
                status = 1;
                break;
            }
            const Session session{x11::windowProcessId(display, player)};
            const Clock::time_point deadline = picked + 60s;
            while (cardPixels(display, player) < kCardPixels && Clock::now() < deadline) {
                QCoreApplication::processEvents();
                std::this_thread::sleep_for(2ms);
            }
            const Clock::time_point painted = Clock::now();
            if (painted >= deadline) {
                std::fprintf(stderr, "run %d: the movie's first frame never showed\n", i);
                status = 1;
            }
            std::this_thread::sleep_until(painted + kSettle);
            const double pss = session.pssMegabytes(&processes);
            if (!session.end()) {
                std::fprintf(stderr, "run %d: the player's processes did not end on SIGTERM\n", i);
                status = 1;
            }
            if (i < 0) {
                std::printf("first start, not counted: pick to first frame %.0f ms, PSS %.0f MiB\n",
                            ms(painted - picked), pss);
                continue;
            }
            toReturn.push_back(ms(returned - picked));
            toFrame.push_back(ms(painted - picked));
            memory.push_back(pss);
        }
        printSpread("pick to the player's window there (the library returns):", toReturn);
        printSpread("pick to the movie's first frame painted in the window:", toFrame, kFirstFrameTarget);
        const Spread pss = spreadOf(memory);
        std::printf("%-58s median %7.1f MiB, largest %7.1f MiB in %d processes  target < %.0f MiB%s "
                    "(Chromium app window: about %.0f MiB)\n",
                    "PSS sum of the player's process tree, one animation open:", pss.median, pss.largest,
                    processes, kMemoryTarget, pss.median < kMemoryTarget ? "" : "  MISSED",
                    kChromiumLauncherMemory);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        deleteOpenWindows();
    }
    setRunDirectory({});
    XCloseDisplay(display);
    return status;
}
