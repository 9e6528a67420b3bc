#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Lumetra need, only those that are missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config git
  libglfw3-dev libglm-dev libstb-dev libfreetype-dev python3-glad fonts-liberation2
  libgl1-mesa-dev libgl1-mesa-dri libx11-dev xvfb xauth
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
