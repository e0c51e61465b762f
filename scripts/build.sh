#!/usr/bin/env bash
# scripts/build.sh [release|asan|fuzz|win-i686|win-x86_64] [TARGET...]:
# configures and builds into build/<kind>, everything or only the targets
# named (scripts/run.sh builds only tessaport_cli, the command line). The
# Windows kinds cross-compile with mingw-w64 (run scripts/setup-windows.sh
# first); win-i686 builds no tests, as 32-bit programs cannot run here, and
# win-x86_64 runs its tests under wine. The fuzz kind builds the libFuzzer
# targets with clang (scripts/fuzz.sh runs them).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
shift $(($# > 0 ? 1 : 0))
targets=()
sanitized=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG")
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  # The sanitized builds at -O1 with line tables only: reports keep their
  # stack traces, and the build takes about half as long as at -O2 -g (the
  # test files full of assertion macros above all).
  asan) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "${sanitized[@]}" -DTESSAPORT_SANITIZE=ON -DTESSAPORT_BUILD_BENCH=OFF) ;;
  fuzz) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "${sanitized[@]}" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
               -DTESSAPORT_FUZZ=ON -DTESSAPORT_BUILD_TESTS=OFF -DTESSAPORT_BUILD_BENCH=OFF)
        targets=(--target fuzzers) ;;
  win-i686 | win-x86_64)
    flags=(-DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/mingw-${kind#win-}.cmake" -DCMAKE_BUILD_TYPE=Release
           -DTESSAPORT_BUILD_BENCH=OFF)
    if [ "$kind" = win-i686 ]; then flags+=(-DTESSAPORT_BUILD_TESTS=OFF); fi ;;
  *) echo "usage: $0 [release|asan|fuzz|win-i686|win-x86_64] [TARGET...]" >&2; exit 2 ;;
esac
for target in "$@"; do targets+=(--target "$target"); done
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "build/$kind" "${flags[@]}" >/dev/null
cmake --build "build/$kind" -j "$jobs" ${targets[@]+"${targets[@]}"}
