// Reading and decompiling the methods of ABC blocks: MB of ABC per second,
// over a generated 5 MB block (straight-line and branchy methods, some very
// long) and over every DoABC block of the corpus.
//
//   build/release/bench/abc_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include "as3/abc_file.h"
#include "as3/block_methods.h"
#include "tests/support/abc_samples.h"

namespace {

using namespace orvex;

// Reads each block and decompiles every method of it.
int64_t decompileAll(const std::vector<const test::Bytes*>& blocks, benchmark::State& state) {
  int64_t methods = 0;
  for (const test::Bytes* block : blocks) {
    as3::AbcFile file;
    if (!file.read(*block)) {
      state.SkipWithError("a block could not be read");
      return methods;
    }
    methods += as3::decompileBlockMethods(file, u"bench", {}).methods;
  }
  return methods;
}

void run(benchmark::State& state, const std::vector<const test::Bytes*>& blocks) {
  int64_t bytes = 0;
  for (const test::Bytes* block : blocks) bytes += static_cast<int64_t>(block->size());
  int64_t methods = 0;
  for (auto _ : state) methods = decompileAll(blocks, state);
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["methods"] = static_cast<double>(methods);
  state.counters["ABC_MB"] = static_cast<double>(bytes) / (1 << 20);
}

void BM_GeneratedBlock5MB(benchmark::State& state) {
  static const test::Bytes block = test::generatedAbcBlock(5 << 20);
  run(state, {&block});
}
BENCHMARK(BM_GeneratedBlock5MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CorpusBlocks(benchmark::State& state) {
  static const std::vector<test::AbcSample> samples = test::corpusAbcBlocks();
  if (samples.empty()) {
    state.SkipWithError("no corpus here");
    return;
  }
  std::vector<const test::Bytes*> blocks;
  for (const test::AbcSample& sample : samples) blocks.push_back(&sample.block);
  run(state, blocks);
}
BENCHMARK(BM_CorpusBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only reading: the pools and records of the generated block.
void BM_ReadGeneratedBlock5MB(benchmark::State& state) {
  static const test::Bytes block = test::generatedAbcBlock(5 << 20);
  for (auto _ : state) {
    as3::AbcFile file;
    benchmark::DoNotOptimize(file.read(block));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_ReadGeneratedBlock5MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
