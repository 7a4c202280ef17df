#!/usr/bin/env bash
# Runs every test of a build tree; starts Xvfb for the X11 tests when no display is set.
set -euo pipefail
build_dir=${1:-build}
shift || true

# Only matters for the sanitizer build: known leaks of system libraries are not ours to report.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

if [ -z "${DISPLAY:-}" ]; then
  # Large enough that the full-screen tests can switch down to 1024 x 768.
  exec xvfb-run -a -s "-screen 0 1280x1024x24 +extension RANDR" \
    ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "$@"
fi
exec ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "$@"
