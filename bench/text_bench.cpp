// Fonts and texts at scale: a generated movie of many static texts over a
// few fonts, with HTML edit texts, converted and written. Two sizes show
// that the time grows with the glyphs and no faster.
//
//   build/release/bench/text_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "host/import_job.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_tags.h"

namespace {

using namespace orvex;

void BM_TextHeavyMovie(benchmark::State& state) {
  const auto texts = static_cast<uint32_t>(state.range(0));
  const auto glyphsPerText = static_cast<uint32_t>(state.range(1));
  test::TempDir dir;
  const test::Bytes movie = test::textHeavyMovie(texts, glyphsPerText);
  const auto path = dir / "texts.swf";
  test::writeFile(path, movie.data(), movie.size());
  for (auto _ : state) {
    test::TempDir out;
    benchmark::DoNotOptimize(importMovie(path, out.path(), nullptr));
  }
  const double glyphs = double(texts) * glyphsPerText;
  state.counters["glyphs"] = glyphs;
  state.counters["glyphs_per_s"] = benchmark::Counter(glyphs, benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * movie.size()));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = usage.ru_maxrss / 1024.0;
}
BENCHMARK(BM_TextHeavyMovie)->Args({1000, 100})->Args({4000, 100})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
