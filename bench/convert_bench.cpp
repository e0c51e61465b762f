// Throughput of the importer over the shared corpus, beside the floor of
// only reading and inflating the same movies.
//
//   build/release/bench/convert_bench [--benchmark_filter=...]
//
// Each benchmark runs over all movies of the corpus per iteration and
// reports MB of SWF file per second of wall time; "peak_rss_MB" is the process's peak
// resident memory so far.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>

#include "host/import_job.h"
#include "model/document.h"
#include "stream/file_input_stream.h"
#include "swf/swf_converter.h"
#include "tests/support/movie_generators.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace orvex;

struct Movie {
  fs::path path;
  uint64_t bytes;
};

const std::vector<Movie>& corpusMovies() {
  static const std::vector<Movie> movies = [] {
    std::vector<Movie> found;
    for (const fs::path& path : test::corpusMovies()) found.push_back({path, fs::file_size(path)});
    return found;
  }();
  return movies;
}

double peakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void finish(benchmark::State& state, uint64_t bytesPerIteration) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesPerIteration));
  state.counters["peak_rss_MB"] = peakRssMegabytes();
  state.counters["movies"] = static_cast<double>(corpusMovies().size());
}

// The floor: open each movie and pull its whole body through the reader
// (inflating compressed ones), decoding nothing.
void BM_ReadAndInflate(benchmark::State& state) {
  uint64_t total = 0;
  for (const Movie& m : corpusMovies()) total += m.bytes;
  std::vector<uint8_t> sink(1 << 16);
  for (auto _ : state) {
    for (const Movie& m : corpusMovies()) {
      FileInputStream file;
      if (file.open(m.path) != kNoError) continue;
      SwfReader reader;
      if (!reader.readHeader(file)) continue;
      while (reader.read(sink.data(), static_cast<int32_t>(sink.size())) > 0) {
      }
    }
  }
  finish(state, total);
}
BENCHMARK(BM_ReadAndInflate)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading and decoding into the document model, without writing.
void BM_Convert(benchmark::State& state) {
  uint64_t total = 0;
  for (const Movie& m : corpusMovies()) total += m.bytes;
  for (auto _ : state) {
    for (const Movie& m : corpusMovies()) {
      FileInputStream file;
      if (file.open(m.path) != kNoError) continue;
      Document document(u"movie");
      SwfConverter converter(document, nullptr);
      if (converter.readHeader(file)) benchmark::DoNotOptimize(converter.convert());
    }
  }
  finish(state, total);
}
BENCHMARK(BM_Convert)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole import as the command line runs it, project files included.
void BM_ImportToDisk(benchmark::State& state) {
  uint64_t total = 0;
  for (const Movie& m : corpusMovies()) total += m.bytes;
  for (auto _ : state) {
    test::TempDir out;
    for (const Movie& m : corpusMovies()) benchmark::DoNotOptimize(importMovie(m.path, out.path(), nullptr));
  }
  finish(state, total);
}
BENCHMARK(BM_ImportToDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

// A generated movie of 10,000 frames over 300 depths (masks, replacements,
// removals, morphs and labels): playback and layer building at scale.
void BM_ManyFramesMovie(benchmark::State& state) {
  test::TempDir dir;
  const test::Bytes movie = test::manyFramesMovie(10000, 300);
  const fs::path path = dir / "frames.swf";
  test::writeFile(path, movie.data(), movie.size());
  for (auto _ : state) {
    test::TempDir out;
    benchmark::DoNotOptimize(importMovie(path, out.path(), nullptr));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * movie.size()));
  state.counters["peak_rss_MB"] = peakRssMegabytes();
}
BENCHMARK(BM_ManyFramesMovie)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
