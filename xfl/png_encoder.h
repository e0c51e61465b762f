// Bitmaps as PNG files, through libpng.
#pragma once

#include <string>

#include "model/bitmap.h"
#include "xfl/output_stream.h"

namespace orvex {

// zlib's level for the pixel data. Level 1 writes bitmaps several times
// faster than the default 6 for files about 15% larger (bench/bitmap_bench
// measures both over bitmap movies).
inline constexpr int kPngCompressionLevel = 1;

// Writes `bitmap` (complete) to `out` as a PNG file with 8-bit samples: a
// palette for Indexed8, grey or RGB, with alpha for the alpha formats.
// False when libpng failed, with `why` saying how; a failure of `out`
// itself leaves its error code in `out`.
bool encodePng(const Bitmap& bitmap, OutputStream& out, std::string& why, int level = kPngCompressionLevel);

}  // namespace orvex
