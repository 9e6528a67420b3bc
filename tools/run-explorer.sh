#!/usr/bin/env bash
# Installs what is missing, builds, and starts the explorer from the folder that holds res/.
# With no display it runs under a virtual one (xvfb-run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
dir=$(bash tools/build.sh | tail -n 1)
if [ -n "${DISPLAY:-}" ]; then
  exec "$dir/demo/lumetra"
else
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$dir/demo/lumetra"
fi
