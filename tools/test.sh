#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under one virtual display (Mesa's software renderer).
# --sanitize builds into build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer and runs the suite there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
dir=$(bash tools/build.sh "$@" | tail -n 1)
export LIBGL_ALWAYS_SOFTWARE=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# One X server for the whole run: starting one per test in parallel races for display numbers.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
