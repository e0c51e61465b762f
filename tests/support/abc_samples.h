// ABC blocks to test and measure the decompiler with: those of the shared
// corpus, and a large one made of method bodies laid out as compilers lay
// them out.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "tests/support/swf_builder.h"

namespace orvex::test {

struct AbcSample {
  std::filesystem::path movie;
  size_t tag = 0;  // its number among the movie's DoABC tags
  Bytes block;
};

// The ABC block of every DoABC tag (72 and 82) of the corpus movies that
// open (movies compressed with LZMA do not).
std::vector<AbcSample> corpusAbcBlocks();

// A block of at least `size` bytes of method bodies: straight-line code,
// if/else chains, loops, for-in loops, switches on strings and numbers,
// try/catch/finally, short-circuit and conditional expressions, and a few
// long branchy methods.
Bytes generatedAbcBlock(size_t size);

}  // namespace orvex::test
