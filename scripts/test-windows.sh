#!/usr/bin/env bash
# Sets up the Windows cross build on this machine (scripts/setup-windows.sh),
# checks the DLL checker, builds for 32-bit Windows (compiled and linked
# only: 32-bit programs cannot run here) and for 64-bit Windows, whose tests
# run under wine64.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
start=$SECONDS

echo "== Windows set-up"
scripts/setup-windows.sh
scripts/check-win-dll.sh --self-test

echo "== win-i686 build"
stage=$SECONDS
scripts/build.sh win-i686
echo "   ($((SECONDS - stage)) s)"
echo "== the host extension as the authoring tool loads it (32-bit DLL)"
scripts/check-win-dll.sh build/win-i686/host/tessaport.dll

echo "== win-x86_64 build"
stage=$SECONDS
scripts/build.sh win-x86_64
echo "   ($((SECONDS - stage)) s)"
scripts/check-win-dll.sh build/win-x86_64/host/tessaport.dll
echo "== win-x86_64 tests under wine64, the host extension's among them (the Windows stage so far: $((SECONDS - start)) s)"
stage=$SECONDS
ctest --test-dir build/win-x86_64 -j "$jobs" --output-on-failure
echo "   ($((SECONDS - stage)) s; the Windows stage: $((SECONDS - start)) s)"
