// A bitmap library item: the decoded pixels of a DefineBits* tag.
//
// Colour is straight (not premultiplied by alpha), 8 bits per sample.
// `pixels` holds the rows top to bottom, each stride() bytes long (the row
// rounded up to a multiple of 4 bytes; the pad bytes mean nothing). The
// alpha formats keep opacity in a plane of its own, one byte per pixel
// without gaps between rows.
#pragma once

#include <cstdint>
#include <vector>

#include "model/symbol.h"

namespace orvex {

enum class BitmapPixelFormat : uint8_t {
  Rgb24 = 0,       // red, green, blue
  Indexed8 = 1,    // palette index
  Gray8 = 2,       // grey level
  Rgb24Alpha = 3,  // red, green, blue; alpha plane
  Gray8Alpha = 4,  // grey level; alpha plane
};

class Bitmap : public Symbol {
 public:
  static constexpr uint32_t kPaletteEntries = 256;
  // The widest and highest picture: libpng's limit for PNG files (the SWF
  // formats stop at 65535, but PNG data inside DefineBitsJPEG2 goes
  // further).
  static constexpr uint32_t kMaxSide = 1000000;

  Bitmap() : Symbol(SymbolKind::Bitmap, String()) {}
  // create(format, width, height) on a new bitmap.
  Bitmap(BitmapPixelFormat format, uint32_t width, uint32_t height);

  // Sets the size and format, drops any pixels held so far and gives an
  // Indexed8 bitmap its palette of 256 entries (opaque black). Rows are
  // allocated only as they are asked for (row(), alphaRow()), so a size
  // claimed by a movie costs memory only as far as its data reaches.
  // Sizes are at most kMaxSide; asking for rows of a picture larger than
  // one piece may be (ImportLimits) throws PieceTooLarge.
  void create(BitmapPixelFormat format, uint32_t width, uint32_t height);

  // Row `y` (below height), allocated on first use with every row above
  // it; pixel and alpha rows grow together.
  uint8_t* row(uint32_t y) { return grow(y) + static_cast<size_t>(y) * stride(); }
  uint8_t* alphaRow(uint32_t y) {
    grow(y);
    return alpha.data() + static_cast<size_t>(y) * width;
  }
  const uint8_t* row(uint32_t y) const { return pixels.data() + static_cast<size_t>(y) * stride(); }
  const uint8_t* alphaRow(uint32_t y) const { return alpha.data() + static_cast<size_t>(y) * width; }
  // Allocates now the rows that `bytes` of pixel data fill (all rows at
  // most), for a decoder whose data has shown that much: fewer copies than
  // growing row by row.
  void allocateRows(uint64_t bytes);
  // The bytes the picture holds in memory.
  uint64_t heldBytes() const { return pixels.size() + alpha.size() + palette.size(); }
  // Whether every row has been allocated (and so can be read).
  bool complete() const { return pixels.size() == static_cast<size_t>(height) * stride(); }

  bool hasAlpha() const { return format == BitmapPixelFormat::Rgb24Alpha || format == BitmapPixelFormat::Gray8Alpha; }
  // Bytes per pixel in `pixels`: 3 for the RGB formats, else 1.
  uint32_t channels() const {
    return format == BitmapPixelFormat::Rgb24 || format == BitmapPixelFormat::Rgb24Alpha ? 3 : 1;
  }
  uint32_t stride() const { return ((channels() * bitsPerSample * width + 31) / 8) & ~3u; }

  // Palette entry `index` (Indexed8): blue, green, red, 255.
  void setPaletteEntry(uint32_t index, uint8_t red, uint8_t green, uint8_t blue);
  // Raises paletteCount to cover every index the pixels use (Indexed8), so
  // that an index past the colours a movie gave shows the opaque black the
  // palette is filled with.
  void coverPaletteIndexes();

  uint32_t width = 0;   // pixels
  uint32_t height = 0;
  BitmapPixelFormat format = BitmapPixelFormat::Rgb24;
  uint8_t bitsPerSample = 0;
  uint16_t paletteCount = 0;     // palette entries in use (Indexed8)
  std::vector<uint8_t> pixels;   // height rows of stride() bytes, once complete
  std::vector<uint8_t> palette;  // Indexed8: kPaletteEntries entries of blue, green, red, 255
  std::vector<uint8_t> alpha;    // the alpha formats: width x height opacities

 private:
  // Makes rows 0 to y available; returns the pixel data.
  uint8_t* grow(uint32_t y);
};

}  // namespace orvex
