// Glyph outlines of DefineFont, DefineFont2 and DefineFont3: a SHAPE, that
// is the style index widths and shape records up to the end record, with
// no style arrays of its own.
#pragma once

#include <cstdint>

#include "model/font.h"
#include "swf/swf_reader.h"

namespace orvex {

// Reads one outline into `glyph` and leaves the reader at the next byte.
// `variant` is the DefineFont version: 1 and 2 draw on a 1024-unit em
// square, whose coordinates are scaled by 20 to the 20480 units of
// version 3. False once the reader's error code is set.
bool readGlyphOutline(SwfReader& reader, FontEntity& glyph, uint8_t variant);

}  // namespace orvex
