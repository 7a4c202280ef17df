// The authoring tool's start, timed from the start of its process to the moment it is ready for input (its
// message loop runs after the created event: archive unpacked, database opened, remembered page shown),
// as the player's hand-over waits for it through startProgram.
//
// Target: median under 250 ms with an archive of the product's size (39 noisy JPEG spreads, ~15 MB).
//
//   bench_tool_startup [--rounds N]
//
// Each round starts the tool afresh in a temporary copy of the demo content whose remembered page is 40;
// it overwrites the images of the round before, as every start of the product does. The tool is ended
// once it is ready. Without a display it runs on Qt's offscreen platform.

#include "bench/bench_archive.h"
#include "bench/bench_run_directory.h"
#include "bench/bench_timing.h"
#include "common/files.h"
#include "common/ini.h"
#include "common/page_archive.h"
#include "common/process.h"
#include "common/text.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using zorvel::bench::median;

constexpr double kTargetMs = 250.0;
constexpr double kNotReadyMs = 1000.0; // startProgram gives up waiting here

struct Figures {
    std::vector<double> ms;
    int notReady = 0;
};

// Ends the tool of the round: it has written its process id before anything else.
void endTool(const fs::path& pidFile) {
    std::ifstream in(pidFile);
    int pid = 0;
    if (in >> pid && pid > 0) ::kill(pid, SIGKILL);
    fs::remove(pidFile);
}

bool runRounds(const fs::path& program, const fs::path& runDir, const char* archiveFile, int rounds,
               Figures& figures) {
    const fs::path pidFile = runDir / "tool.pid";
    ::setenv("ZORVEL_BENCH_PID_FILE", pidFile.c_str(), 1);
    if (archiveFile)
        ::setenv("ZORVEL_BENCH_ARCHIVE", archiveFile, 1);
    else
        ::unsetenv("ZORVEL_BENCH_ARCHIVE");
    for (int round = 0; round < rounds; ++round) {
        const Clock::time_point start = Clock::now();
        if (!zorvel::startProgram(program)) return false;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        endTool(pidFile);
        if (ms >= kNotReadyMs)
            ++figures.notReady;
        else
            figures.ms.push_back(ms);
        // The killed tool is reaped by startProgram's thread; give the machine a moment between rounds.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

void report(const char* name, std::size_t bytes, const Figures& f, bool withTarget) {
    std::vector<double> sorted = f.ms;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%s (%zu bytes): median %.1f ms, fastest %.1f ms, slowest %.1f ms over %zu starts", name,
                bytes, median(f.ms), sorted.empty() ? 0 : sorted.front(), sorted.empty() ? 0 : sorted.back(),
                sorted.size());
    if (f.notReady) std::printf(", %d not ready within %.0f ms", f.notReady, kNotReadyMs);
    if (withTarget)
        std::printf(" (target: median < %.0f ms)%s", kTargetMs,
                    median(f.ms) < kTargetMs && f.notReady == 0 ? "" : "  MISSED");
    std::printf("\n");
}

} // namespace

int main(int argc, char* argv[]) {
    int rounds = 11;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--rounds N]\n", argv[0]);
            return 2;
        }
    }
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    zorvel::bench::RunDirectory run("tool-startup", ZORVEL_BENCH_RUN_DIR, 40);
    // Qt wants a private runtime folder; without one every start prints a warning.
    const fs::path runtime = run.path() / "runtime";
    if (!std::getenv("XDG_RUNTIME_DIR") && fs::create_directory(runtime)) {
        fs::permissions(runtime, fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    if (!run.ok() ||
        !zorvel::writeIniValue(run.path() / "reg" / "配置文件2.ini", zorvel::utf8ToGbk("DIY页码"),
                               zorvel::utf8ToGbk("第几页"), "40")) {
        std::fprintf(stderr, "cannot lay out the run directory from %s\n", ZORVEL_BENCH_RUN_DIR);
        return 1;
    }
    // The tool's closing would start the player beside it; none is there, and the tool is never closed.
    const fs::path program = run.path() / "Tovrelle";
    std::error_code error;
    fs::copy_file(ZORVEL_BENCH_TOOL_PROGRAM, program, error);
    const fs::path productArchive = run.path() / "product-allpic.zip";
    if (error || !zorvel::bench::makeArchive(productArchive)) {
        std::fprintf(stderr, "cannot set up the tool or the product-size archive\n");
        return 1;
    }

    Figures demo;
    Figures product;
    // One start first, not counted: the program file and the libraries come into the page cache.
    Figures warmUp;
    if (!runRounds(program, run.path(), nullptr, 1, warmUp) ||
        !runRounds(program, run.path(), nullptr, rounds, demo) ||
        !runRounds(program, run.path(), productArchive.c_str(), rounds, product)) {
        std::fprintf(stderr, "the tool could not be started\n");
        return 1;
    }
    std::printf("authoring tool start, process start to ready for input (%s):\n",
                std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "display");
    report("  embedded demo archive", zorvel::embeddedPageArchive().size(), demo, false);
    report("  product-size archive ", static_cast<std::size_t>(fs::file_size(productArchive)), product, true);
    return 0;
}
