#!/usr/bin/env bash
# scripts/fuzz.sh [--ci] [SECONDS] [TARGET...]: runs the libFuzzer targets
# of the fuzz build (scripts/build.sh fuzz builds them), each for SECONDS
# (default 600; --ci: 15, in all about two minutes), on all cores.
#
# Each target keeps what it learnt in build/fuzz/corpus/<target>/ and starts
# from seeds cut from the shared corpus and tests/movies/
# (build/fuzz/seeds/<target>/, made on the first run). An input that crashes, leaks, hangs or runs out of memory
# lands in build/fuzz/findings/<target>/ and fails the run: minimise it
# (<target> -minimize_crash=1 -runs=10000 FILE), mend the fault, and keep the
# input in fuzz/regressions/<target>/, where the tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=600
if [ "${1:-}" = --ci ]; then seconds=15; shift; fi
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then seconds=$1; shift; fi

build=$root/build/fuzz
list=$build/fuzz/targets.txt
if [ ! -f "$list" ]; then
  echo "fuzz: no fuzz build; run scripts/build.sh fuzz first" >&2
  exit 2
fi
corpus=${TESSAPORT_CORPUS_DIR:-$root/../shared/corpus}
jobs=$(nproc 2>/dev/null || echo 2)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
while read -r target seeds; do
  [ -n "$target" ] || continue
  if [ $# -gt 0 ] && [[ " $* " != *" $target "* ]]; then continue; fi
  seedDir=$build/seeds/$target
  if [ ! -d "$seedDir" ]; then
    mkdir -p "$seedDir"
    # The shared corpus, and our own GIF and Speex movies (tests/movies/).
    sources=("$root/tests/movies")
    if [ -d "$corpus" ]; then sources+=("$corpus"); fi
    find "${sources[@]}" -name '*.swf' -print0 | xargs -0 "$build/fuzz/tessaport_fuzz_seeds" "$seedDir" "$seeds"
  fi
  work=$build/corpus/$target
  findings=$build/findings/$target
  mkdir -p "$work" "$findings"
  echo "== $target: $seconds s"
  # Each input gets 10 s and 2 GB. Long runs use every core, with workers
  # that share the corpus.
  parallel=()
  if [ "$seconds" -ge 300 ] && [ "$jobs" -gt 1 ]; then parallel=(-fork="$jobs"); fi
  if ! "$build/fuzz/$target" "$work" "$seedDir" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1 ${parallel[@]+"${parallel[@]}"} \
      >"$build/$target.log" 2>&1; then
    failed+=("$target")
    grep -E "ERROR|SUMMARY|Test unit written|==[0-9]+==" "$build/$target.log" | head -n 20 >&2 || true
  fi
  grep -E "^stat::number_of_executed_units|#[0-9]+.*DONE|exec/s" "$build/$target.log" | tail -n 2 || true
done <"$list"

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (build/fuzz/findings/)" >&2
  exit 1
fi
echo "fuzz: no findings"
