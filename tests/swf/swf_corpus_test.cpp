// Runs the tag loop over every movie of the shared corpus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "model/document.h"
#include "model/scene.h"
#include "stream/file_input_stream.h"
#include "swf/swf_converter.h"
#include "tests/support/convert_movie.h"
#include "tests/support/temp_dir.h"

namespace orvex {
namespace {

// The codes an import may end with: the importer's own, or a system error.
bool isExpectedFailure(ErrorCode code) { return isOwnErrorCode(code) || (code != kNoError && code < 0x10000); }

// Converts each corpus movie into a fresh Document. A success must yield exactly one scene, and a
// failure must carry an expected code, with its path collected under that code for the report.
TEST(SwfCorpus, EveryMovieConvertsOrFailsWithAKnownCode) {
  const auto movies = test::corpusMovies();
  if (movies.empty()) GTEST_SKIP() << "no corpus";

  size_t converted = 0;
  std::map<ErrorCode, std::vector<std::string>> failed;
  for (const auto& path : movies) {
    SCOPED_TRACE(path.string());
    Document document(u"movie");
    const ErrorCode code = test::convertMovie(path, document);
    if (code == kNoError) {
      ++converted;
      EXPECT_EQ(document.scenes.size(), 1u);
    } else {
      EXPECT_TRUE(isExpectedFailure(code)) << std::hex << code;
      // Paths are kept relative to the corpus directory, which keeps the per-movie listing short.
      failed[code].push_back(std::filesystem::relative(path, test::corpusDir()).string());
    }
  }

  // The summary gives the converted count and then one count per failure code. std::map keeps the
  // codes in ascending order, so the report has the same layout on every run.
  std::printf("[ corpus   ] %zu movies: %zu converted", movies.size(), converted);
  for (const auto& [code, paths] : failed) std::printf(", %zu failed with 0x%08X", paths.size(), code);
  std::printf("\n");
  for (const auto& [code, paths] : failed)
    for (const auto& p : paths) std::printf("[ corpus   ]   0x%08X %s\n", code, p.c_str());
}

}  // namespace
}  // namespace orvex
