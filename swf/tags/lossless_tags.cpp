// DefineBitsLossless and DefineBitsLossless2: colour-mapped, 15-bit and
// 32-bit pictures as zlib data, the second tag with alpha.
//
// A picture that cannot be decoded is left out with a warning; the import
// goes on. Only data that ends inside its tag (a truncated movie) fails it.
#include <array>
#include <new>
#include <vector>

#include "media/image/image_decoders.h"
#include "media/image/straight_alpha.h"
#include "stream/zlib_input_stream.h"
#include "swf/swf_converter.h"
#include "swf/tags/bitmap_symbols.h"
#include "swf/tags/tag_handlers.h"

namespace orvex {
namespace {

// BitmapFormat values.
constexpr uint8_t kColorMapped = 3;
constexpr uint8_t kRgb15 = 4;
constexpr uint8_t kRgb32 = 5;

// Row lengths in the zlib data: rows of palette indexes and of 15-bit
// pixels are padded to 4 bytes, 32-bit rows need none.
uint32_t storedRowLength(uint8_t format, uint32_t width) {
  switch (format) {
    case kColorMapped: return (width + 3) & ~3u;
    case kRgb15: return (2 * width + 3) & ~3u;
    default: return 4 * width;
  }
}

// A 5-bit channel widened to 8 bits, so that 31 becomes 255.
uint8_t widen5(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }

class LosslessReader {
 public:
  LosslessReader(SwfConverter& converter, uint8_t version) : inflater_(converter), version_(version) {}

  // Decodes the zlib data into `bitmap` (created with its size and format);
  // false when the data is short or damaged.
  bool read(Bitmap& bitmap, uint8_t format, uint32_t entries) {
    switch (format) {
      case kColorMapped: return version_ == 1 ? readIndexed(bitmap, entries) : readMappedAlpha(bitmap, entries);
      case kRgb15: return readRgb15(bitmap);
      default: return readRgb32(bitmap);
    }
  }

 private:
  bool readIndexed(Bitmap& bitmap, uint32_t entries) {
    // Palette entries of red, green, blue; the rows of indexes are padded
    // exactly as the bitmap's rows.
    std::array<uint8_t, 256 * 3> palette;
    if (!readExactly(inflater_, palette.data(), entries * 3)) return false;
    for (uint32_t i = 0; i < entries; ++i)
      bitmap.setPaletteEntry(i, palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
    bitmap.paletteCount = static_cast<uint16_t>(entries);
    for (uint32_t y = 0; y < bitmap.height; ++y)
      if (!readExactly(inflater_, bitmap.row(y), bitmap.stride())) return false;
    bitmap.coverPaletteIndexes();
    return true;
  }

  bool readMappedAlpha(Bitmap& bitmap, uint32_t entries) {
    // Palette entries of premultiplied red, green, blue and alpha; an
    // index past them is transparent.
    std::array<uint8_t, 256 * 4> palette{};
    if (!readExactly(inflater_, palette.data(), entries * 4)) return false;
    for (uint32_t i = 0; i < entries; ++i) straightenPixels(&palette[4 * i], 1, 3, &palette[4 * i + 3]);
    const uint32_t width = bitmap.width;
    row_.resize(storedRowLength(kColorMapped, width));
    for (uint32_t y = 0; y < bitmap.height; ++y) {
      if (!readExactly(inflater_, row_.data(), row_.size())) return false;
      uint8_t* rgb = bitmap.row(y);
      uint8_t* alpha = bitmap.alphaRow(y);
      for (uint32_t x = 0; x < width; ++x, rgb += 3) {
        const uint8_t* entry = &palette[4 * row_[x]];
        rgb[0] = entry[0];
        rgb[1] = entry[1];
        rgb[2] = entry[2];
        alpha[x] = entry[3];
      }
    }
    return true;
  }

  bool readRgb15(Bitmap& bitmap) {
    // Two bytes per pixel, big-endian 0RRRRRGG GGGBBBBB.
    const uint32_t width = bitmap.width;
    row_.resize(storedRowLength(kRgb15, width));
    for (uint32_t y = 0; y < bitmap.height; ++y) {
      if (!readExactly(inflater_, row_.data(), row_.size())) return false;
      uint8_t* rgb = bitmap.row(y);
      for (uint32_t x = 0; x < width; ++x, rgb += 3) {
        const uint32_t v = uint32_t{row_[2 * x]} << 8 | row_[2 * x + 1];
        rgb[0] = widen5((v >> 10) & 31);
        rgb[1] = widen5((v >> 5) & 31);
        rgb[2] = widen5(v & 31);
      }
    }
    return true;
  }

  bool readRgb32(Bitmap& bitmap) {
    // Alpha (DefineBitsLossless2) or a reserved byte, then premultiplied
    // red, green and blue.
    const uint32_t width = bitmap.width;
    const bool withAlpha = version_ == 2;
    row_.resize(storedRowLength(kRgb32, width));
    for (uint32_t y = 0; y < bitmap.height; ++y) {
      if (!readExactly(inflater_, row_.data(), row_.size())) return false;
      const uint8_t* in = row_.data();
      uint8_t* rgb = bitmap.row(y);
      if (withAlpha) {
        uint8_t* alpha = bitmap.alphaRow(y);
        for (uint32_t x = 0; x < width; ++x, in += 4, rgb += 3) {
          const uint8_t a = in[0];
          alpha[x] = a;
          rgb[0] = straightChannel(in[1], a);
          rgb[1] = straightChannel(in[2], a);
          rgb[2] = straightChannel(in[3], a);
        }
      } else {
        for (uint32_t x = 0; x < width; ++x, in += 4, rgb += 3) {
          rgb[0] = in[1];
          rgb[1] = in[2];
          rgb[2] = in[3];
        }
      }
    }
    return true;
  }

  ZlibInputStream inflater_;
  uint8_t version_;
  std::vector<uint8_t> row_;
};

}  // namespace

namespace tags {

bool defineBitsLossless(SwfConverter& converter, SwfPlayList&, uint8_t version) {
  // CharacterID (u16), BitmapFormat (u8), BitmapWidth (u16), BitmapHeight
  // (u16), BitmapColorTableSize (u8, colour-mapped only), then zlib data:
  // the colour table and the rows.
  const char16_t* tagName = version == 1 ? u"DefineBitsLossless" : u"DefineBitsLossless2";
  if (converter.remaining() < 2) {
    converter.warn(String::format(u"a %s tag is too short to define a bitmap", tagName));
    return true;
  }
  BitmapDefinition definition;
  definition.characterId = converter.readU16();
  definition.number = converter.registerCharacter(definition.characterId);
  if (definition.number == 0) return false;
  if (converter.remaining() < 5) {
    warnBitmap(converter, definition, "the tag is too short");
    return true;
  }
  const uint8_t format = converter.readU8();
  const uint16_t width = converter.readU16();
  const uint16_t height = converter.readU16();
  uint32_t entries = 0;
  if (format == kColorMapped) {
    if (converter.remaining() < 1) {
      warnBitmap(converter, definition, "the tag is too short");
      return true;
    }
    entries = converter.readU8() + 1u;
  }

  std::string why;
  if (format != kColorMapped && format != kRgb15 && format != kRgb32) {
    why = "the bitmap format " + std::to_string(format) + " is unknown";
  } else if (format == kRgb15 && version == 2) {
    why = "15-bit colour is not defined for DefineBitsLossless2";
  } else if (width == 0 || height == 0) {
    why = "the bitmap has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")";
  } else {
    // The size must fit what the zlib data could possibly hold before any
    // of it is allocated.
    const uint64_t stored =
        uint64_t{entries} * (version == 1 ? 3 : 4) + uint64_t{height} * storedRowLength(format, width);
    if (stored > inflateBound(converter.remaining()))
      why = "the bitmap (" + std::to_string(width) + " x " + std::to_string(height) +
            " pixels) is larger than its data can hold";
  }
  if (!why.empty()) {
    warnBitmap(converter, definition, why);
    return true;
  }

  BitmapPixelFormat pixelFormat = BitmapPixelFormat::Rgb24;
  if (version == 2) pixelFormat = BitmapPixelFormat::Rgb24Alpha;
  else if (format == kColorMapped) pixelFormat = BitmapPixelFormat::Indexed8;
  auto bitmap = std::make_unique<Bitmap>(pixelFormat, width, height);
  LosslessReader reader(converter, version);
  bool read = false;
  try {
    bitmap->allocateRows(uint64_t{converter.remaining()} * kFirstAllocationPerByte);
    read = reader.read(*bitmap, format, entries);
  } catch (const std::bad_alloc&) {
    warnBitmap(converter, definition, kTooLargeForMemory);
    return true;
  }
  if (!read) {
    if (converter.errorCode() != kNoError) return false;
    warnBitmap(converter, definition, "the zlib data is short or damaged");
    return true;
  }
  addBitmap(converter, definition, std::move(bitmap));
  return true;
}

}  // namespace tags
}  // namespace orvex
