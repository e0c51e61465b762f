// The font and text tags of a movie as the movie scanner sees them: font
// names and which glyphs draw, the glyphs static texts draw, edit texts
// with their initial text.
#pragma once

#include <cstdint>

#include "swf/swf_reader.h"
#include "tests/xfl/movie_facts.h"

namespace orvex::test {

// Reads the tag `code` that ends at `end` (in consumed bytes) into `facts`
// when it is a font or text tag; other tags are left alone.
void scanTextTag(SwfReader& r, uint16_t code, uint32_t end, MovieFacts& facts);

}  // namespace orvex::test
