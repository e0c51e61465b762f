#include "model/bitmap.h"

#include <algorithm>
#include <new>

#include "model/import_limits.h"

namespace orvex {

Bitmap::Bitmap(BitmapPixelFormat format, uint32_t width, uint32_t height) : Bitmap() { create(format, width, height); }

void Bitmap::create(BitmapPixelFormat newFormat, uint32_t newWidth, uint32_t newHeight) {
  width = newWidth;
  height = newHeight;
  format = newFormat;
  bitsPerSample = 8;
  paletteCount = 0;
  pixels = {};
  alpha = {};
  palette = {};
  if (format == BitmapPixelFormat::Indexed8) {
    palette.assign(kPaletteEntries * 4, 0);
    for (uint32_t i = 0; i < kPaletteEntries; ++i) palette[4 * i + 3] = 255;
  }
}

void Bitmap::setPaletteEntry(uint32_t index, uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t* entry = &palette.at(4 * index);
  entry[0] = blue;
  entry[1] = green;
  entry[2] = red;
  entry[3] = 255;
}

void Bitmap::coverPaletteIndexes() {
  if (format != BitmapPixelFormat::Indexed8 || !complete()) return;
  uint8_t highest = 0;
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* indexes = row(y);
    for (uint32_t x = 0; x < width; ++x) highest = std::max(highest, indexes[x]);
  }
  paletteCount = std::max<uint16_t>(paletteCount, highest + 1);
}

void Bitmap::allocateRows(uint64_t bytes) {
  const uint64_t rowBytes = stride() + (hasAlpha() ? width : 0);
  if (rowBytes == 0) return;
  const uint64_t rows = std::min<uint64_t>(height, bytes / rowBytes);
  if (rows > 0) grow(static_cast<uint32_t>(rows - 1));
}

uint8_t* Bitmap::grow(uint32_t y) {
  const size_t rowBytes = stride();
  const size_t held = rowBytes ? pixels.size() / rowBytes : 0;
  if (y < held) return pixels.data();
  // A picture is one piece: one that could pass the limit is refused as
  // soon as it is asked for rows, whatever its data would fill.
  if (uint64_t{height} * (rowBytes + (hasAlpha() ? width : 0)) > ImportLimits{}.pieceBytes) throw PieceTooLarge();
  // Doubling keeps the copies of a growing picture below its size; the
  // first step holds 256 KB of rows.
  const size_t minimum = std::max<size_t>(1, (256 * 1024) / std::max<size_t>(rowBytes, 1));
  const size_t rows = std::min<size_t>(height, std::max({size_t{y} + 1, 2 * held, minimum}));
  // A picture larger than the address space (on 32-bit systems) is an
  // allocation failure like any other.
  if (uint64_t{rows} * (rowBytes + width) > pixels.max_size()) throw std::bad_alloc();
  pixels.reserve(rows * rowBytes);
  pixels.resize(rows * rowBytes);
  if (hasAlpha()) {
    alpha.reserve(rows * width);
    alpha.resize(rows * width);
  }
  return pixels.data();
}

}  // namespace orvex
