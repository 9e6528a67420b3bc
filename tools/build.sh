#!/usr/bin/env bash
# Configures and builds Lumetra into build/ (or build-asan/ with --sanitize); extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
args=()
for a in "$@"; do
  case "$a" in
    --sanitize) dir=build-asan; args+=(-DLUMETRA_SANITIZE=ON) ;;
    *) args+=("$a") ;;
  esac
done
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${args[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
echo "$dir"
