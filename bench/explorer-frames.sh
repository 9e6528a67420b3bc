#!/usr/bin/env bash
# Measures the explorer under Xvfb at 800x800: frames per second of the window drawing nothing and of the explorer
# at rest, then the median frame time in the first and in the last minute of a run at top speed (11 minutes unless
# LUMETRA_BENCH_TOP_MINUTES says otherwise; LUMETRA_BENCH_SHOTS=<folder> saves a picture of each phase). Builds into build-bench-demo/ with benchmarks on.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${LUMETRA_BENCH_DIR:-build-bench-demo}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DLUMETRA_BENCHMARKS=ON -DLUMETRA_TESTS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target explorer_frames >/dev/null
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1280x1024x24" "$dir/bench/explorer_frames" | grep --line-buffered "^BENCH"
