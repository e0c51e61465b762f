#!/usr/bin/env bash
# Sets up a fresh machine, builds tessaport and converts a movie:
#   scripts/run.sh [movie.swf ...] [-o output-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
if [ ! -x build/release/cli/tessaport ]; then
  echo "The tessaport command line is not built yet; the library and its tests are." >&2
  exit 1
fi
if [ $# -eq 0 ]; then
  set -- ../shared/corpus/swf/shumway/examples__as3_tiger__tiger.swf -o out
fi
exec build/release/cli/tessaport "$@"
