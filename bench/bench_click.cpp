// The click road, timed: loading a page of 20 regions, and a click on a region until its sentence reaches
// the audio device, with the start-up voice (whose English goes to Flite) and the real SDL device (the
// dummy driver unless SDL_AUDIODRIVER says otherwise; like a sound card it asks for one buffer per period).
//
// Targets: loadPageRegions for 20 regions < 3 ms (median); release of a hit to the first speech sample
// handed to the audio device < 10 ms (median), with a device buffer of at most 1024 frames; a stop
// silences the sentence within one device buffer.
//
//   bench_click [--runs N] [--speak]
//     --runs N   timed runs of each measurement (default 30)
//     --speak    time SpeechVoice::stop + speak of the sentence instead of the release handler (the
//                figure the click road adds its own work to)
//
// Reading the figures: "queued" is when the first converted samples of the sentence lie ready in the
// audio output, the moment our code has handed the sentence over; "taken by the device" is when the
// device's next callback copies them into its stream. The gap between the two is the wait for that
// callback, evenly spread over one buffer period (23 ms at 1024 frames and 44100 Hz), so its median is
// about half a period whatever the program does. After a stop, "silent" is the first device buffer
// that carries no more speech.

#include "bench/bench_run_directory.h"
#include "bench/bench_stats.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/region_table.h"
#include "common/text.h"
#include "platform/audio.h"
#include "platform/speech.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/regions/page_regions.h"
#include "player/window/player_window.h"

#if __has_include("player/reading/click_to_read.h")
#include "player/reading/click_to_read.h"
#define ZORVEL_BENCH_HAS_CLICK_ROAD 1
#else
#define ZORVEL_BENCH_HAS_CLICK_ROAD 0
#endif

#include <QApplication>
#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zorvel::bench;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kPage = 40;
constexpr int kRegions = 20;
constexpr double kLoadTarget = 3.0;   // ms
constexpr double kClickTarget = 10.0; // ms
constexpr int kMaxBufferFrames = 1024;
// Six words; every region reads the same sentence, region 1 is the one clicked.
constexpr const char* kSentence = "Good morning, how are you today?";
constexpr const char* kChinese = "早上好，你今天好吗？";

// Waits, keeping the window thread's events going, until done() or the deadline; false at the deadline.
template <class Done> bool waitUntil(Done done, std::chrono::milliseconds deadline = 5s) {
    const Clock::time_point end = Clock::now() + deadline;
    while (!done()) {
        if (Clock::now() > end) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(100us);
    }
    return true;
}

// The page's regions: 20 rows on page kPage in two columns of ten, each 420 x 40 pixels of the page
// picture. Rows already on that page are removed first.
bool writeRegions(zorvel::Connection& connection) {
    using namespace zorvel;
    namespace rt = region_table;
    // Statements are GBK, like every text of the program.
    if (!connection.execute(regionTableText(rt::kDeletePageStatement), {static_cast<long long>(kPage)}))
        return false;
    const Text insert =
        utf8ToGbk(rt::insertStatement({rt::kUnit, rt::kPage, rt::kSerial, rt::kEnglish, rt::kChinese,
                                       rt::kMp3, rt::kX1, rt::kY1, rt::kX2, rt::kY2}));
    for (int i = 0; i < kRegions; ++i) {
        const long long x1 = 40 + (i / 10) * 480;
        const long long y1 = 30 + (i % 10) * 62;
        const SqlParams params{1LL,
                               static_cast<double>(kPage),
                               Text(std::to_string(i + 1)),
                               Text(kSentence),
                               utf8ToGbk(kChinese),
                               Text(),
                               x1,
                               y1,
                               static_cast<double>(x1 + 420),
                               static_cast<double>(y1 + 40)};
        if (!connection.execute(insert, params)) return false;
    }
    return true;
}

bool later(const std::optional<Clock::time_point>& at, Clock::time_point than) {
    return at && *at >= than;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace zorvel;

    int runs = 30;
    bool viaSpeak = !ZORVEL_BENCH_HAS_CLICK_ROAD;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--speak") == 0)
            viaSpeak = true;
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--speak]\n", argv[0]);
            return 2;
        }
    }
    bench::chooseGuiAndAudioDrivers();

    bench::RunDirectory run("click", ZORVEL_BENCH_RUN_DIR, kPage);
    if (!run.ok()) {
        std::fprintf(stderr, "cannot lay out the run directory from %s\n", ZORVEL_BENCH_RUN_DIR);
        return 1;
    }
    QApplication app(argc, argv);
    setRunDirectory(run.path());
    std::error_code ignored;
    fs::current_path(run.path(), ignored);

    int status = 0;
    PlayerGlobals globals{RealDevices{}};
    {
        PlayerWindow* window = openPlayerWindow(globals);
        QCoreApplication::processEvents();
        if (!window->databaseConnection().isOpen() || !writeRegions(window->databaseConnection())) {
            std::fprintf(stderr, "cannot write the regions of page %d\n", kPage);
            return 1;
        }
        globals.currentPage = kPage;
        std::printf("platform: %s, audio driver: %s, runs: %d\n", qPrintable(QGuiApplication::platformName()),
                    std::getenv("SDL_AUDIODRIVER"), runs);

        // (a) loadPageRegions: each call destroys the previous 40 controls and makes 40 new ones.
        std::vector<double> load;
        std::vector<double> loadEvents;
        for (int i = -3; i < runs; ++i) {
            const Clock::time_point start = Clock::now();
            loadPageRegions(*window);
            const Clock::time_point loaded = Clock::now();
            QCoreApplication::processEvents(); // the repaint of the page picture, outside the figure
            if (i < 0) continue;
            load.push_back(ms(loaded - start));
            loadEvents.push_back(ms(Clock::now() - loaded));
        }
        if (globals.pageRegions.size() != static_cast<std::size_t>(kRegions)) {
            std::fprintf(stderr, "loadPageRegions read %zu regions, not %d\n", globals.pageRegions.size(),
                         kRegions);
            status = 1;
        }
        printSpread("loadPageRegions, 20 regions:", load, kLoadTarget);
        printSpread("  then the events it leaves (repaint), not counted:", loadEvents);

        // (b) a click on region 1 until its sentence reaches the device.
        AudioOutput* audio = globals.devices.audio.get();
        SpeechVoice* voice = globals.devices.speechVoice.get();
        if (!audio || !audio->hasDevice() || !voiceAvailable(voice)) {
            std::printf("click: no audio device or no speech engine; not timed\n");
        } else {
            [[maybe_unused]] const int x = 40 + 20;
            [[maybe_unused]] const int y = 30 + 20;
            std::printf("click road: %s\n",
                        viaSpeak ? "SpeechVoice::stop + speak of the sentence (--speak, or the "
                                   "release handler is not built yet)"
                                 : "onPagePictureMousePressed/Released on region 1");
            std::mt19937 phase(12345);
            std::uniform_int_distribution<int> phaseUs(0, 23'000);
            std::vector<double> handler;
            std::vector<double> queued;
            std::vector<double> taken;
            std::vector<double> silent;
            int missed = 0;
            int speechAfterStop = 0;
            for (int i = -3; i < runs; ++i) {
                // Idle: nothing speaking, the device has had a buffer without speech, and the click falls at
                // a random point of the buffer period.
                voice->stop();
                waitUntil([&] { return !voice->isSpeaking(); });
                std::this_thread::sleep_for(60ms + std::chrono::microseconds(phaseUs(phase)));
                QCoreApplication::processEvents();

#if ZORVEL_BENCH_HAS_CLICK_ROAD
                if (!viaSpeak) onPagePictureMousePressed(*window, x, y);
#endif
                const Clock::time_point release = Clock::now();
                if (viaSpeak) {
                    voice->stop();
                    voice->speak(kSentence);
                } else {
#if ZORVEL_BENCH_HAS_CLICK_ROAD
                    onPagePictureMouseReleased(*window, x, y);
#endif
                }
                const Clock::time_point returned = Clock::now();
                const bool started = waitUntil([&] { return later(audio->lastSpeechStart(), release); });
                const std::optional<Clock::time_point> queuedAt = audio->lastSpeechQueued();
                const std::optional<Clock::time_point> takenAt = audio->lastSpeechStart();
                if (!started || !later(queuedAt, release)) {
                    ++missed;
                    continue;
                }

                // Let the sentence play a little, then stop it.
                std::this_thread::sleep_for(std::chrono::microseconds(80'000 + phaseUs(phase)));
                const Clock::time_point stop = Clock::now();
                voice->stop();
                const std::uint64_t framesAtStop = audio->speechFramesTaken();
                const bool silenced = waitUntil([&] { return later(audio->lastSpeechEnd(), stop); });
                std::this_thread::sleep_for(50ms);
                if (audio->speechFramesTaken() != framesAtStop) ++speechAfterStop;
                if (i < 0) continue;
                handler.push_back(ms(returned - release));
                queued.push_back(ms(*queuedAt - release));
                taken.push_back(ms(*takenAt - release));
                if (silenced) silent.push_back(ms(*audio->lastSpeechEnd() - stop));
            }
            const int buffer = audio->deviceBufferFrames();
            std::printf("device buffer: %d frames (%.1f ms at 44100 Hz) (at most %d)%s\n", buffer,
                        1000.0 * buffer / 44100.0, kMaxBufferFrames,
                        buffer <= kMaxBufferFrames ? "" : "  MISSED");
            printSpread(viaSpeak ? "stop + speak returns:" : "release handler returns:", handler);
            printSpread("release -> first samples queued for the device:", queued, kClickTarget);
            printSpread("release -> first samples taken by the device:", taken);
            printSpread("stop -> first device buffer without speech:", silent,
                        1000.0 * std::max(buffer, 1) / 44100.0 + 1.0);
            std::printf("heard within (taken + one device buffer, median): %.1f ms (about 35 ms wanted)\n",
                        spreadOf(taken).median + 1000.0 * buffer / 44100.0);
            std::printf("clicks without speech within 5 s: %d; stops followed by more speech: %d\n", missed,
                        speechAfterStop);
            if (missed > 0 || speechAfterStop > 0) status = 1;
            voice->stop();
        }
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!top->parentWidget()) delete top;
    }
    setRunDirectory({});
    return status;
}
