// The authoring tool's start as the user waits for it: from the exec of its process to its window's first
// paint reaching the X server (archive unpacked, database opened, remembered page shown and painted). The
// moment it becomes ready for input (its ready pipe closes as its message loop runs, which the player's
// hand-over waits for through startProgram) is printed beside it.
//
// Target: median at most 150 ms to the first paint with an archive of the product's size (39 noisy JPEG
// spreads, ~15 MB).
//
//   bench_tool_startup [--rounds N]
//
// Each round starts the tool afresh in a temporary copy of the demo content whose remembered page is 40;
// it overwrites the images of the round before, as every start of the product does. The tool is killed
// once it has painted. Needs a real X server (the display, or the Xvfb `make bench` starts).

#include "bench/bench_archive.h"
#include "bench/bench_first_paint.h"
#include "bench/bench_run_directory.h"
#include "bench/bench_stats.h"
#include "common/files.h"
#include "common/ini.h"
#include "common/page_archive.h"
#include "common/text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr double kTargetMs = 150.0;

struct Figures {
    std::vector<double> ready;
    std::vector<double> painted;
    int notPainted = 0;
};

void runRounds(const fs::path& program, const char* archiveFile, int rounds, Figures& figures) {
    if (archiveFile)
        ::setenv("ZORVEL_BENCH_ARCHIVE", archiveFile, 1);
    else
        ::unsetenv("ZORVEL_BENCH_ARCHIVE");
    for (int round = 0; round < rounds; ++round) {
        const zorvel::bench::FirstPaint run = zorvel::bench::timeFirstPaint(program, 1, 10s);
        if (run.paintedMs)
            figures.painted.push_back(*run.paintedMs);
        else
            ++figures.notPainted;
        if (run.readyMs) figures.ready.push_back(*run.readyMs);
        // Give the machine a moment between rounds.
        std::this_thread::sleep_for(100ms);
    }
}

void report(const char* name, std::size_t bytes, const Figures& f, bool withTarget) {
    std::printf("  %s, %zu bytes:\n", name, bytes);
    zorvel::bench::printSpread("    exec to ready for input", f.ready);
    zorvel::bench::printSpread("    exec to first paint", f.painted, withTarget ? kTargetMs : 0);
    if (f.notPainted) std::printf("    %d starts not painted within 10 s\n", f.notPainted);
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
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_tool_startup needs an X server: set DISPLAY (make bench starts Xvfb)\n");
        return 1;
    }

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
    runRounds(program, nullptr, 1, warmUp);
    runRounds(program, nullptr, rounds, demo);
    runRounds(program, productArchive.c_str(), rounds, product);
    std::printf("authoring tool start on the X server %s:\n", std::getenv("DISPLAY"));
    report("embedded demo archive", zorvel::embeddedPageArchive().size(), demo, false);
    report("product-size archive", static_cast<std::size_t>(fs::file_size(productArchive)), product, true);
    return demo.notPainted || product.notPainted ? 1 : 0;
}
