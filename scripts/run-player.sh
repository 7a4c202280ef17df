#!/usr/bin/env bash
# Starts the player from its run directory, or says what is missing.
set -euo pipefail
run_dir=${1:-build/run}
missing=()
[ -x "$run_dir/main" ] || missing+=("the player program ($run_dir/main)")
for f in dlls/data.mdb reg/配置文件2.ini gif/背景.gif; do
  [ -e "$run_dir/$f" ] || missing+=("$run_dir/$f")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Cannot start the player yet; missing:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display is set (DISPLAY is empty): start the player from a desktop session." >&2
  exit 1
fi
cd "$run_dir"
exec ./main
