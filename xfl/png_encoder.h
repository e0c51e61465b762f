// Bitmaps as PNG files, through libpng.
#pragma once

#include <string>

#include "model/bitmap.h"
#include "xfl/output_stream.h"

namespace orvex {

// How the pixel data is compressed. bench/bitmap_bench measured, over the
// corpus bitmaps and over large generated ones: zlib level 1 with every row
// filtered "up" writes 5 to 8 times faster than libpng's defaults (level 6,
// a filter chosen per row); its files are 4% smaller on the corpus and 10%
// larger on the generated photos. Level 1 with libpng's filters is slower
// than that and larger on both.
struct PngSettings {
  int level = 1;
  // Filter each row by the row above it; false leaves the choice to libpng.
  // Palette pictures are never filtered.
  bool upFilter = true;
};

// Writes `bitmap` (complete) to `out` as a PNG file with 8-bit samples: a
// palette for Indexed8, grey or RGB, with alpha for the alpha formats.
// False when libpng failed, with `why` saying how; a failure of `out`
// itself leaves its error code in `out`.
bool encodePng(const Bitmap& bitmap, OutputStream& out, std::string& why, const PngSettings& settings = {});

}  // namespace orvex
