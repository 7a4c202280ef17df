#!/usr/bin/env bash
# Fails when a tracked C or C++ source deviates from .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.c')
clang-format --dry-run -Werror "${sources[@]}"
echo "check-format: ${#sources[@]} files follow .clang-format"
