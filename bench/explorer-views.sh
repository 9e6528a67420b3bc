#!/usr/bin/env bash
# Renders the explorer's start, orbit and top-speed views from the working tree and from an earlier revision (the
# fork point from main unless one is given) and fails when a pixel differs by more than one 8-bit step in a
# channel; then times each draw of both. Under Xvfb at 800x800; builds into build-bench-views/ (Release).
#   bench/explorer-views.sh [REVISION]   LUMETRA_BENCH_DRAWS=0 skips the timing
set -euo pipefail
cd "$(dirname "$0")/.."
before=${1:-$(git merge-base HEAD main)}
dir=${LUMETRA_BENCH_DIR:-build-bench-views}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

# The earlier sources with this program added, so that both builds render the views the same way.
rm -rf "$dir/before-src"
mkdir -p "$dir/before-src"
git archive "$before" | tar -x -C "$dir/before-src"
cp bench/explorer_views.cpp bench/views.cmake "$dir/before-src/bench/"

for side in before after; do
  src=.
  [ "$side" = before ] && src="$dir/before-src"
  cmake -S "$src" -B "$dir/$side" -DCMAKE_BUILD_TYPE=Release -DLUMETRA_BENCHMARKS=ON -DLUMETRA_TESTS=OFF >/dev/null
  cmake --build "$dir/$side" -j 3 --target explorer_views >/dev/null
  rm -rf "$dir/$side-pictures"
  mkdir -p "$dir/$side-pictures"
done

export LIBGL_ALWAYS_SOFTWARE=1
echo "before: $(git rev-parse --short "$before"), after: the working tree of $(git rev-parse --short HEAD)"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  dir=$1
  (cd "$dir/before-src" && "$dir/before/bench/explorer_views" pictures "$dir/before-pictures" >/dev/null)
  "$dir/after/bench/explorer_views" pictures "$dir/after-pictures" >/dev/null
  status=0
  "$dir/after/bench/explorer_views" compare "$dir/before-pictures" "$dir/after-pictures" || status=$?
  if [ "${LUMETRA_BENCH_DRAWS:-1}" != 0 ]; then
    echo "BENCH before:"
    (cd "$dir/before-src" && "$dir/before/bench/explorer_views" draws | grep --line-buffered "^BENCH")
    echo "BENCH after:"
    "$dir/after/bench/explorer_views" draws | grep --line-buffered "^BENCH"
  fi
  exit $status
' _ "$dir"
