// What the fuzz targets share: running the importer over bytes in memory,
// and the movie that carries one tag to its decoder.
//
// Every target is a source file defining LLVMFuzzerTestOneInput. The fuzz
// build links it with libFuzzer; the tested builds link it with
// replay_main.cpp and run it over the inputs kept in regressions/<target>/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "model/document.h"

namespace orvex::fuzz {

// Converts the movie file in `bytes` into `document`; false when the import
// failed (which is no finding).
bool convert(std::span<const uint8_t> bytes, Document& document);

// Writes every timeline of the document (the scene's and every symbol's)
// as DOM XML into memory: the timeline, shape and instance writers.
void writeTimelines(const Document& document);

// Writes the whole project into a folder of this process's own below the
// temporary folder, then empties it again.
void writeProject(const Document& document);

// The input of a tag target: a 16-bit tag code (little-endian), then the
// tag's body. Codes not in `codes` are taken modulo their count as an
// index into it, so every input reaches one of the target's decoders.
//
// The tag goes into a movie that places character 1 and the character the
// body's first 16 bits name at depths 1 and 2, shows it in four frames at
// ratios 0, 32768 and 65535 and then at 20000 scaled and tinted, and ends.
// The movie is converted and its timelines written (writeTimelines).
void runTag(std::span<const uint8_t> input, std::initializer_list<uint16_t> codes);

// The movie runTag builds for a tag.
std::vector<uint8_t> tagMovie(uint16_t code, std::span<const uint8_t> body);

}  // namespace orvex::fuzz

// A target that feeds tags of the given codes to their decoders:
//   TESSAPORT_TAG_FUZZER(kTagDefineBitsLossless, kTagDefineBitsLossless2)
#define TESSAPORT_TAG_FUZZER(...)                                          \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    ::orvex::fuzz::runTag({data, size}, {__VA_ARGS__});                     \
    return 0;                                                               \
  }
