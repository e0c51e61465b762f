// Every DoABC block of the shared corpus reads, and every method in it
// evaluates and prints; the counts are printed so that they can be quoted.
// Only movies made by hand to test a player's verifier may keep listings.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

#include "as3/abc_file.h"
#include "as3/decompiler.h"
#include "code/source_printer.h"
#include "code/statement.h"
#include "tests/support/abc_samples.h"
#include "tests/support/temp_dir.h"

namespace orvex {
namespace {

// Byte code written by hand to be rejected by the player's verifier.
const std::set<std::string> kInvalidByDesign = {
    "avm2__method_association.swf",    // a function literal of its own method
    "avm2__verification.swf",          // unassigned opcodes
    "avm2__verify_illegal_opcode.swf",
};

TEST(AbcCorpus, EveryBlockReadsAndEveryMethodEvaluates) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus here";
  const std::vector<test::AbcSample> samples = test::corpusAbcBlocks();
  ASSERT_FALSE(samples.empty());
  std::set<std::filesystem::path> movies;
  std::map<std::string, int> fallbacks;
  int methods = 0, listings = 0;
  size_t classFiles = 0;
  size_t bytes = 0;
  for (const test::AbcSample& sample : samples) {
    movies.insert(sample.movie);
    bytes += sample.block.size();
    as3::AbcFile file;
    if (!file.read(sample.block)) {
      ADD_FAILURE() << sample.movie << " block " << sample.tag << ": " << String(file.errorPart()).toUtf8()
                    << " at byte " << file.errorOffset();
      continue;
    }
    // Every script becomes a class file, with every method through the
    // clean-up passes.
    as3::Decompiler decompiler(file, u"block", {});
    const auto scripts = decompiler.decompileScripts();
    EXPECT_EQ(scripts.size(), file.scripts.size()) << sample.movie;
    for (const auto& script : scripts) printSource(*script->root);
    classFiles += scripts.size();
    methods += decompiler.bodyCount();
    listings += decompiler.fallbackCount();
    if (decompiler.fallbackCount()) fallbacks[sample.movie.filename().string()] += decompiler.fallbackCount();
  }
  std::printf("ABC corpus: %zu blocks (%zu bytes) in %zu movies, %zu class files, %d method bodies decompiled, "
              "%d kept as a listing\n",
              samples.size(), bytes, movies.size(), classFiles, methods, listings);
  for (const auto& [movie, count] : fallbacks) {
    std::printf("  %d listings: %s\n", count, movie.c_str());
    EXPECT_TRUE(kInvalidByDesign.count(movie)) << movie << ": " << count << " methods kept as a listing";
  }
}

}  // namespace
}  // namespace orvex
