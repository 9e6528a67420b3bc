#!/usr/bin/env bash
# Measures the program's launch to first swapped frame beside a bare GLFW window's (bench/bare_window.cpp) in one
# Xvfb at 800x800: paired runs, alternating which goes first, medians and peak memory (maximum resident set) of each,
# then the program's frame rate and the engine's Google Benchmark figures. Builds into build-bench/ with benchmarks on.
# LUMETRA_BENCH_RUNS sets the number of pairs (7), LUMETRA_BENCH_SECONDS the frame-rate run (5; 0 skips it and the
# Google Benchmark figures).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${LUMETRA_BENCH_DIR:-build-bench}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DLUMETRA_BENCHMARKS=ON -DLUMETRA_TESTS=OFF >/dev/null
cmake --build "$dir" -j "${LUMETRA_BENCH_JOBS:-3}" --target engine_startup bare_window engine_bench >/dev/null
export LIBGL_ALWAYS_SOFTWARE=1 LUMETRA_BENCH_DIR=$dir LUMETRA_BENCH_RUNS=${LUMETRA_BENCH_RUNS:-7}
export LUMETRA_BENCH_SECONDS=${LUMETRA_BENCH_SECONDS:-5}
# One X server for every run; each clock reading is taken inside it, right before its program starts, so Xvfb's
# own start is not counted.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  scratch=$(mktemp -d)
  trap "rm -rf \"$scratch\"" EXIT
  # One timed start: appends "milliseconds kilobytes" to $scratch/<name>, keeps the last output in $scratch/<name>.out.
  start() {
    local name=$1 program=$2
    LUMETRA_LAUNCH_TIME=$(date +%s.%N) LUMETRA_BENCH_SECONDS=0 \
      /usr/bin/time -f %M -o "$scratch/$name.kb" "$program" >"$scratch/$name.out"
    local ms; ms=$(sed -n "s/^BENCH launch to first swapped frame: \([0-9.]*\) ms$/\1/p" "$scratch/$name.out")
    echo "$ms $(tail -n 1 "$scratch/$name.kb")" >>"$scratch/$name"
  }
  median() { sort -g | awk "{ v[NR] = \$1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }"; }
  for run in $(seq 1 "$LUMETRA_BENCH_RUNS"); do
    if (( run % 2 )); then
      start bare "$LUMETRA_BENCH_DIR/bench/bare_window"; start engine "$LUMETRA_BENCH_DIR/bench/engine_startup"
    else
      start engine "$LUMETRA_BENCH_DIR/bench/engine_startup"; start bare "$LUMETRA_BENCH_DIR/bench/bare_window"
    fi
  done
  bareMs=$(cut -d" " -f1 "$scratch/bare" | median); engineMs=$(cut -d" " -f1 "$scratch/engine" | median)
  bareKb=$(cut -d" " -f2 "$scratch/bare" | median); engineKb=$(cut -d" " -f2 "$scratch/engine" | median)
  echo "BENCH runs each: $LUMETRA_BENCH_RUNS (alternating)"
  echo "BENCH bare window launch to first swapped frame, median: $bareMs ms (all: $(cut -d" " -f1 "$scratch/bare" | tr "\n" " "))"
  echo "BENCH program launch to first swapped frame, median: $engineMs ms (all: $(cut -d" " -f1 "$scratch/engine" | tr "\n" " "))"
  echo "BENCH ratio program / bare window: $(awk -v a="$engineMs" -v b="$bareMs" "BEGIN { printf \"%.2f\", a / b }")"
  echo "BENCH peak memory (maximum resident set), median: bare window $(awk -v k="$bareKb" "BEGIN { printf \"%.0f\", k / 1024 }") MB, program $(awk -v k="$engineKb" "BEGIN { printf \"%.0f\", k / 1024 }") MB"
  echo "BENCH the last program start, step by step:"
  grep "^BENCH  " "$scratch/engine.out"
  if [ "$LUMETRA_BENCH_SECONDS" != 0 ]; then
    "$LUMETRA_BENCH_DIR/bench/engine_startup" | grep "^BENCH frames"
    "$LUMETRA_BENCH_DIR/bench/engine_bench" --benchmark_min_time=0.5
  fi
'
