// The DoAction scripts of the corpus movies, read with a tag walk of our
// own (no converter): for tests and the benchmark.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/swf_builder.h"

namespace orvex::test {

struct MovieScripts {
  std::filesystem::path movie;
  uint8_t swfVersion = 0;
  // Every tag lies within the movie's data (some corpus movies are broken
  // on purpose).
  bool intact = false;
  std::vector<Bytes> scripts;  // the DoAction tag bodies, also those in sprites
  int buttons = 0;             // DefineButton and DefineButton2 tags
  std::vector<std::string> packagesExports;  // export names that start with "__Packages."
};

MovieScripts doActionScripts(const std::filesystem::path& movie);

// The corpus movies that have DoAction tags; empty without a corpus.
std::vector<MovieScripts> corpusScripts();
// Every corpus movie.
std::vector<MovieScripts> corpusMovieTags();

}  // namespace orvex::test
