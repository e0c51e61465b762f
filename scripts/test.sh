#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs every test twice: an optimised
# build, then a build under AddressSanitizer and UndefinedBehaviorSanitizer.
# Then every fuzz target runs briefly (scripts/fuzz.sh --ci).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

for kind in release asan; do
  echo "== $kind build"
  scripts/build.sh "$kind"
  echo "== $kind tests"
  ctest --test-dir "build/$kind" -j "$jobs" --output-on-failure
done

echo "== fuzz build"
scripts/build.sh fuzz
echo "== fuzz targets, briefly"
scripts/fuzz.sh --ci
