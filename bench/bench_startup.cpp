// The player's start as the user waits for it: from the exec of the program to its main window painted
// on the X server, in a temporary copy of the demo content whose remembered page is 40, with the archive
// the program carries. The splash's fixed time (24 ticks of 70 ms, then the 1500 ms pause) is subtracted;
// what remains is the overhead the program adds. The peer is a minimal Qt window of the same size, started
// and timed the same way: its figure is what any Qt program pays to reach its first paint.
//
// Target: the overhead beyond the fixed time <= 80 ms (median).
//
//   bench_startup [--rounds N]
//
// Needs a real X server (the display, or the Xvfb `make bench` starts). The splash's ticks, the unpack
// beside them and the memory with the page shown are measured in the player's own process by
// bench_splash_ticks.

#include "bench/bench_first_paint.h"
#include "bench/bench_run_directory.h"
#include "bench/bench_stats.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// 24 ticks of the splash's 70 ms timer, then its 1500 ms pause before the main window opens.
constexpr double kFixedMs = 24 * 70.0 + 1500.0;
constexpr double kOverheadTarget = 80.0;

struct Series {
    std::vector<double> ready;
    std::vector<double> mapped;
    std::vector<double> painted;
    int missed = 0;
};

void add(Series& series, const zorvel::bench::FirstPaint& run) {
    if (!run.paintedMs) {
        ++series.missed;
        return;
    }
    if (run.readyMs) series.ready.push_back(*run.readyMs);
    if (run.mappedMs) series.mapped.push_back(*run.mappedMs);
    series.painted.push_back(*run.paintedMs);
}

std::vector<double> minus(const std::vector<double>& values, double amount) {
    std::vector<double> result;
    for (double value : values)
        result.push_back(value - amount);
    return result;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace zorvel::bench;
    int rounds = 7;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--rounds N]\n", argv[0]);
            return 2;
        }
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs an X server: set DISPLAY (make bench starts Xvfb)\n");
        return 1;
    }
    RunDirectory run("startup", ZORVEL_BENCH_RUN_DIR, 40);
    const fs::path player = run.path() / "main";
    const fs::path peer = run.path() / "minimal_window";
    std::error_code error;
    if (run.ok()) fs::copy_file(ZORVEL_BENCH_PLAYER_PROGRAM, player, error);
    if (run.ok() && !error) fs::copy_file(ZORVEL_BENCH_PEER_PROGRAM, peer, error);
    if (!run.ok() || error) {
        std::fprintf(stderr, "cannot lay out the run directory from %s\n", ZORVEL_BENCH_RUN_DIR);
        return 1;
    }
    // Qt wants a private runtime folder; without one every start prints a warning.
    const fs::path runtime = run.path() / "runtime";
    if (!std::getenv("XDG_RUNTIME_DIR") && fs::create_directory(runtime)) {
        fs::permissions(runtime, fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    // One start of each first, not counted: the program files and libraries come into the page cache.
    timeFirstPaint(player, 2, 20s);
    timeFirstPaint(peer, 1, 10s);
    Series players;
    Series peers;
    for (int round = 0; round < rounds; ++round) {
        add(players, timeFirstPaint(player, 2, 20s));
        add(peers, timeFirstPaint(peer, 1, 10s));
    }
    std::printf("player start, exec to the main window painted (X server %s, demo archive):\n",
                std::getenv("DISPLAY"));
    printSpread("  player: exec to ready (splash's loop runs)", players.ready);
    printSpread("  player: exec to main window mapped", players.mapped);
    printSpread("  player: exec to main window painted", players.painted);
    printSpread("  player: beyond the fixed 3180 ms", minus(players.painted, kFixedMs), kOverheadTarget);
    printSpread("  peer, minimal Qt window: exec to ready", peers.ready);
    printSpread("  peer, minimal Qt window: exec to painted", peers.painted);
    const double peerMedian = spreadOf(peers.painted).median;
    printSpread("  player beyond the fixed time and the peer", minus(players.painted, kFixedMs + peerMedian));
    if (players.missed || peers.missed) {
        std::printf("  not painted within the limit: player %d, peer %d\n", players.missed, peers.missed);
        return 1;
    }
    return 0;
}
