#!/usr/bin/env bash
# Runs every benchmark of a build tree on an X server, as users run the programs: the display when one is
# set, else an Xvfb started for the run. The window benchmarks of a page run a second time on Qt's
# offscreen platform beside it; each prints the platform it ran on.
set -euo pipefail
build_dir=${1:-build}
bench="$build_dir/bench"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 +extension RANDR" bash "$0" "$build_dir"
fi

# Qt wants a private runtime folder; without one every program prints a warning.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

# On the X server.
"$bench/bench_unpack"
"$bench/bench_startup"
"$bench/bench_splash_ticks"
"$bench/bench_splash_ticks" --product-size
"$bench/bench_click"
"$bench/bench_page_picture"
"$bench/bench_page_turn"
"$bench/bench_page_walk"
"$bench/bench_region_turn"
# Each length in a process of its own, so that each has a clean idle figure.
for kilobytes in 1 100 1024; do "$bench/bench_speech_memory" --kilobytes "$kilobytes"; done
"$bench/bench_speech_latency"
"$bench/bench_speech_intelligibility" "$bench/intelligibility"
/usr/bin/python3 bench/intelligibility.py "$bench/intelligibility"
"$bench/bench_tool_startup"
"$bench/bench_refresh_page"
"$bench/bench_swf_playback"

# The same window benchmarks on Qt's offscreen platform, for comparison with figures taken there.
echo "--- offscreen (Qt's offscreen platform, no X server) ---"
QT_QPA_PLATFORM=offscreen "$bench/bench_page_picture"
QT_QPA_PLATFORM=offscreen "$bench/bench_page_turn"
QT_QPA_PLATFORM=offscreen "$bench/bench_refresh_page"
