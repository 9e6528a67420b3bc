#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan and UBSan and runs each for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
seconds=${LUMETRA_FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMETRA_FUZZ=ON -DLUMETRA_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)"
shopt -s nullglob
targets=(build-fuzz/fuzz/fuzz_*)
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=fuzz/seeds/$name
  echo "Fuzzing $name for ${seconds}s"
  if [ -d "$seeds" ]; then
    "$t" -max_total_time="$seconds" -max_len=65536 "$corpus" "$seeds"
  else
    "$t" -max_total_time="$seconds" -max_len=65536 "$corpus"
  fi
done
echo "fuzz: ${#targets[@]} passed, 0 failed"
