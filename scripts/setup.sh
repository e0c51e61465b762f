#!/usr/bin/env bash
# Installs what tessaport needs to build and test on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/apt-get.sh

packages=(
  g++ cmake make pkg-config
  zlib1g-dev libjpeg62-turbo-dev libpng-dev libgif-dev libmp3lame-dev libspeex-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  libxml2-utils libxml2-dev
  liblzma-dev
  libzip-dev unzip python3
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
