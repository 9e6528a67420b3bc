#!/usr/bin/env bash
# Measures the program under Xvfb at 800x800: time from launch to the first swapped frame and the frame rate after it,
# then the engine's Google Benchmark figures. Builds into build-bench/ with benchmarks on.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLUMETRA_BENCHMARKS=ON -DLUMETRA_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target engine_startup engine_bench >/dev/null
export LIBGL_ALWAYS_SOFTWARE=1
# One X server; the clock is read inside it, right before the program starts, so Xvfb's own start is not counted.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  for run in 1 2 3; do
    LUMETRA_LAUNCH_TIME=$(date +%s.%N) LUMETRA_BENCH_SECONDS=${LUMETRA_BENCH_SECONDS:-5} build-bench/bench/engine_startup | grep "^BENCH"
  done
  build-bench/bench/engine_bench --benchmark_min_time=0.5
'
