#!/usr/bin/env bash
# Sets up a fresh machine, builds the tessaport command line and converts a
# movie:
#   scripts/run.sh [movie.swf ...] [-o output-folder]
# Only the command line is built (the library and the program), not the
# tests and benchmarks: scripts/test.sh builds those.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release tessaport_cli
if [ $# -eq 0 ]; then
  set -- ../shared/corpus/swf/shumway/examples__as3_tiger__tiger.swf -o out
fi
exec build/release/cli/tessaport "$@"
