// DefineBits, DefineBitsJPEG2 to 4, JPEGTables and DefineBitsLossless 1
// and 2: the pixels of the bitmap symbols, and the warnings for bitmaps
// that cannot be decoded.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string>

#include "model/bitmap.h"
#include "swf/tag_codes.h"
#include "tests/support/image_files.h"
#include "tests/swf/import_helpers.h"
#include "tests/xfl/recording_stream.h"
#include "xfl/png_encoder.h"

namespace orvex {
namespace {

using test::Bytes;
using test::Import;
using test::Picture;
using test::SwfWriter;

// A movie of version `version` holding `tags`, then a DefineBinaryData
// (character 999), so that tests see which library number the next
// definition gets.
Bytes movieOf(const SwfWriter& tags, uint8_t version = 10) {
  SwfWriter all;
  all.bytes(tags.data()).tag(kTagDefineBinaryData, SwfWriter().u16(999).u32(0)).endTag();
  return test::buildMovie(test::MovieHeader{.version = version}, all);
}

struct BitmapImport : Import {
  explicit BitmapImport(const SwfWriter& tags, uint8_t version = 10) : Import(movieOf(tags, version)) {
    EXPECT_TRUE(run()) << std::hex << error();
  }
  const Bitmap* bitmap(LibraryNumber number = 1) const { return dynamic_cast<Bitmap*>(document.findSymbol(number)); }
  std::string warnings() const {
    std::string all;
    for (const String& text : document.warnings.texts()) all += text.toUtf8() + "\n";
    return all;
  }
};

using Rgba = std::array<int, 4>;

// The pixel (x, y) of a bitmap as red, green, blue, alpha (grey repeated,
// palette looked up, 255 without alpha).
Rgba pixel(const Bitmap& b, uint32_t x, uint32_t y) {
  const uint8_t* row = b.row(y);
  const int a = b.hasAlpha() ? b.alphaRow(y)[x] : 255;
  switch (b.format) {
    case BitmapPixelFormat::Indexed8: {
      const uint8_t* entry = &b.palette[4 * row[x]];
      return {entry[2], entry[1], entry[0], a};
    }
    case BitmapPixelFormat::Gray8:
    case BitmapPixelFormat::Gray8Alpha:
      return {row[x], row[x], row[x], a};
    default:
      return {row[3 * x], row[3 * x + 1], row[3 * x + 2], a};
  }
}

SwfWriter losslessTag(uint16_t id, uint8_t format, uint16_t width, uint16_t height, const Bytes& data,
                      int colorTableSize = -1) {
  SwfWriter body;
  body.u16(id).u8(format).u16(width).u16(height);
  if (colorTableSize >= 0) body.u8(static_cast<uint8_t>(colorTableSize));
  body.bytes(test::zlibCompress(data));
  return body;
}

// A bitmap tag that cannot be decoded, and its warning after
// 'bitmap "Symbol 00001" (character N): '.
struct WarningCase {
  const char* name;
  uint16_t code;
  SwfWriter body;
  std::string warning;
};

// Each tag, alone in a movie, is left out with its warning; the import and
// the numbering go on.
void expectWarnings(std::span<const WarningCase> cases, int characterId) {
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapImport import(SwfWriter().tag(c.code, c.body));
    EXPECT_EQ(import.bitmap(), nullptr);
    EXPECT_EQ(import.warnings(),
              "bitmap \"Symbol 00001\" (character " + std::to_string(characterId) + "): " + c.warning + "\n");
    EXPECT_EQ(import.converter.lookupCharacter(999), 2);
  }
}

// ---- Lossless

struct PixelAt {
  uint32_t x, y;
  Rgba rgba;
};

// Each format of both tags: the bitmap's pixel format and some of its
// pixels (as red, green, blue, alpha).
TEST(DefineBitsLossless, PixelsOfEachFormat) {
  Bytes fullPalette;
  for (int i = 0; i < 256; ++i) fullPalette.insert(fullPalette.end(), {uint8_t(i), uint8_t(255 - i), 7});
  fullPalette.insert(fullPalette.end(), {255, 0, 128, 0});
  // Alpha (DefineBitsLossless2) or a reserved byte, red, green, blue.
  const Bytes argb = {0, 10, 20, 30, 128, 64, 128, 255, 100, 200, 100, 0, 255, 1, 2, 3};
  struct Case {
    const char* name;
    uint16_t code;
    SwfWriter body;
    BitmapPixelFormat format;
    std::vector<PixelAt> pixels;
    int paletteCount = -1;
  };
  const Case cases[] = {
      // Three palette entries, width 5: rows of 8 index bytes. Index 7 lies
      // past the palette: opaque black, and the palette reaches it.
      {"colour-mapped",
       kTagDefineBitsLossless,
       losslessTag(5, 3, 5, 2, {10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 1, 2, 1, 0, 9, 9, 9, 2, 2, 7, 0, 1, 9, 9, 9}, 2),
       BitmapPixelFormat::Indexed8,
       {{1, 0, {40, 50, 60, 255}}, {2, 1, {0, 0, 0, 255}}, {4, 1, {40, 50, 60, 255}}},
       8},
      {"colour table size 255: 256 entries", kTagDefineBitsLossless, losslessTag(5, 3, 3, 1, fullPalette, 255),
       BitmapPixelFormat::Indexed8, {{0, 0, {255, 0, 7, 255}}, {2, 0, {128, 127, 7, 255}}}, 256},
      // Premultiplied entries are divided by alpha; an index past them is
      // transparent.
      {"colour-mapped with alpha", kTagDefineBitsLossless2,
       losslessTag(5, 3, 3, 1, {100, 50, 0, 200, 64, 64, 64, 64, 0, 1, 5, 0}, 1), BitmapPixelFormat::Rgb24Alpha,
       {{0, 0, {128, 64, 0, 200}}, {1, 0, {255, 255, 255, 64}}, {2, 0, {0, 0, 0, 0}}}},
      // 0RRRRRGG GGGBBBBB, big-endian; width 3: 6 bytes padded to 8. The 5
      // bits are widened by repeating the high bits, so white stays white.
      {"15-bit", kTagDefineBitsLossless,
       losslessTag(5, 4, 3, 2,
                   {0x7F, 0xFF, 0x00, 0x00, 0x42, 0x10, 0xEE, 0xEE, 0x7C, 0x00, 0x03, 0xE0, 0x00, 0x1F, 0xEE, 0xEE}),
       BitmapPixelFormat::Rgb24,
       {{0, 0, {255, 255, 255, 255}}, {1, 0, {0, 0, 0, 255}}, {2, 0, {132, 132, 132, 255}},
        {0, 1, {255, 0, 0, 255}}, {1, 1, {0, 255, 0, 255}}, {2, 1, {0, 0, 255, 255}}}},
      // Copied as stored, the first byte ignored.
      {"32-bit", kTagDefineBitsLossless, losslessTag(5, 5, 2, 2, argb), BitmapPixelFormat::Rgb24,
       {{0, 0, {10, 20, 30, 255}}, {1, 0, {64, 128, 255, 255}}}},
      // Premultiplied: divided by alpha (rounded); a colour above its alpha
      // is clamped to it; alpha 0 is black.
      {"32-bit with alpha", kTagDefineBitsLossless2, losslessTag(5, 5, 2, 2, argb), BitmapPixelFormat::Rgb24Alpha,
       {{0, 0, {0, 0, 0, 0}}, {1, 0, {128, 255, 255, 128}}, {0, 1, {255, 255, 0, 100}}, {1, 1, {1, 2, 3, 255}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapImport import(SwfWriter().tag(c.code, c.body));
    const Bitmap* b = import.bitmap();
    ASSERT_NE(b, nullptr) << import.warnings();
    EXPECT_EQ(b->name, u"Symbol 00001");
    EXPECT_EQ(import.converter.lookupCharacter(5), 1);
    EXPECT_EQ(b->format, c.format);
    if (c.paletteCount >= 0) {
      EXPECT_EQ(b->paletteCount, c.paletteCount);
    }
    for (const PixelAt& p : c.pixels) EXPECT_EQ(pixel(*b, p.x, p.y), p.rgba) << p.x << "," << p.y;
  }
}

TEST(DefineBitsLossless, DataPastThePixelsIsNeverInflated) {
  // A 1 x 1 bitmap whose zlib data holds 16 MB: only the first 4 bytes
  // are wanted.
  Bytes data(16 << 20, 0);
  data[1] = 9;
  SwfWriter tags;
  tags.tag(kTagDefineBitsLossless, losslessTag(5, 5, 1, 1, data));
  BitmapImport import(tags);
  ASSERT_NE(import.bitmap(), nullptr);
  EXPECT_EQ(pixel(*import.bitmap(), 0, 0), (Rgba{9, 0, 0, 255}));
}

// Bitmaps that cannot be decoded are left out with a warning; the import
// and the numbering go on.
TEST(DefineBitsLossless, UndecodableBitmapsBecomeWarnings) {
  const Bytes rgb32(4 * 4 * 4, 0x11);
  const Bytes corrupt = {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF};  // a zlib header, then block type 3
  const WarningCase cases[] = {
      {"unknown format", kTagDefineBitsLossless, losslessTag(5, 6, 4, 4, rgb32),
       "the bitmap format 6 is unknown"},
      {"15-bit in lossless 2", kTagDefineBitsLossless2, losslessTag(5, 4, 2, 2, Bytes(8, 0)),
       "15-bit colour is not defined for DefineBitsLossless2"},
      {"zero width", kTagDefineBitsLossless, losslessTag(5, 5, 0, 4, rgb32), "the bitmap has no pixels (0 x 4)"},
      {"short data", kTagDefineBitsLossless, losslessTag(5, 5, 4, 5, rgb32), "the zlib data is short or damaged"},
      {"corrupt data", kTagDefineBitsLossless, SwfWriter().u16(5).u8(5).u16(4).u16(4).bytes(corrupt),
       "the zlib data is short or damaged"},
      {"no zlib data", kTagDefineBitsLossless, SwfWriter().u16(5).u8(5).u16(4).u16(4),
       "the zlib data is short or damaged"},
      // 16 GB claimed over a few bytes: refused before anything is allocated.
      {"claimed size", kTagDefineBitsLossless2, losslessTag(5, 5, 65535, 65535, rgb32),
       "the bitmap (65535 x 65535 pixels) is larger than its data can hold"},
      {"short header", kTagDefineBitsLossless, SwfWriter().u16(5).u8(5).u16(4), "the tag is too short"},
      {"no colour table size", kTagDefineBitsLossless, SwfWriter().u16(5).u8(3).u16(4).u16(4),
       "the tag is too short"},
  };
  expectWarnings(cases, 5);

  BitmapImport noId(SwfWriter().tag(kTagDefineBitsLossless2, SwfWriter().u8(5)));
  EXPECT_EQ(noId.warnings(), "a DefineBitsLossless2 tag is too short to define a bitmap\n");
  EXPECT_EQ(noId.converter.lookupCharacter(999), 1);
}

TEST(DefineBitsLossless, DataEndingInsideTheTagFailsTheImport) {
  // The movie ends inside the tag: a truncated file, not a bad bitmap.
  SwfWriter tags;
  tags.tag(kTagDefineBitsLossless, losslessTag(5, 5, 8, 8, Bytes(256, 1)));
  Bytes movie = test::buildMovie(test::MovieHeader{}, tags);
  movie.resize(movie.size() - 10);  // FileLength still claims the whole movie
  Import import(movie);
  EXPECT_FALSE(import.run());
  EXPECT_EQ(import.error(), kErrorBadFormat);
}

// ---- JPEG family

// A picture whose 8 x 8 blocks are each one colour, so that a JPEG of it
// at quality 100 decodes to the same values.
Picture blocks(uint32_t width, uint32_t height, uint32_t channels, uint8_t seed) {
  Picture p{width, height, channels, Bytes(size_t{width} * height * channels)};
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      for (uint32_t c = 0; c < channels; ++c)
        p.samples[(size_t{y} * width + x) * channels + c] =
            static_cast<uint8_t>(seed + 40 * (x / 8) + 90 * (y / 8) + 60 * c);
  return p;
}

void expectPicture(const Bitmap& b, const Picture& p, int tolerance) {
  ASSERT_EQ(b.width, p.width);
  ASSERT_EQ(b.height, p.height);
  int worst = 0;
  for (uint32_t y = 0; y < p.height; ++y)
    for (uint32_t x = 0; x < p.width; ++x) {
      const auto got = pixel(b, x, y);
      for (uint32_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got[c] - p.at(x, y)[p.channels == 1 ? 0 : c]));
    }
  EXPECT_LE(worst, tolerance);
}

// The JPEG with its tables (DQT, DHT) and its image (SOF, SOS, data) as
// two streams, each with its own SOI and EOI markers.
std::pair<Bytes, Bytes> splitJpeg(const Bytes& jpeg) {
  size_t at = 2;
  Bytes tables = {0xFF, 0xD8};
  Bytes image = {0xFF, 0xD8};
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    const uint8_t marker = jpeg[at + 1];
    const size_t length = size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
    Bytes& to = marker == 0xDB || marker == 0xC4 ? tables : image;
    if (marker == 0xDA) {
      image.insert(image.end(), jpeg.begin() + static_cast<ptrdiff_t>(at), jpeg.end());
      break;
    }
    const auto segment = jpeg.begin() + static_cast<ptrdiff_t>(at);
    to.insert(to.end(), segment, segment + static_cast<ptrdiff_t>(2 + length));
    at += 2 + length;
  }
  tables.insert(tables.end(), {0xFF, 0xD9});
  return {tables, image};
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const Bytes kMarkerPair = {0xFF, 0xD9, 0xFF, 0xD8};

TEST(DefineBitsJpeg, DefineBitsDecodesWithTheMovieTables) {
  const Picture colour = blocks(16, 8, 3, 5);
  const auto [tables, image] = splitJpeg(test::encodeJpeg(colour, test::JpegColor::YCbCr));
  // Version 7 tables may begin with a marker pair of their own.
  for (uint8_t version : {7, 8}) {
    SCOPED_TRACE(version);
    SwfWriter tags;
    tags.tag(kTagJpegTables, concat({kMarkerPair, tables}));
    tags.tag(kTagDefineBits, SwfWriter().u16(3).bytes(image));
    BitmapImport import(tags, version);
    ASSERT_NE(import.bitmap(), nullptr) << import.warnings();
    EXPECT_EQ(import.bitmap()->format, BitmapPixelFormat::Rgb24);
    expectPicture(*import.bitmap(), colour, 2);
    EXPECT_EQ(import.converter.jpegTables().size(), tables.size() + (version < 8 ? 0 : 4));
  }
}

TEST(DefineBitsJpeg, EmptyTablesLeaveDefineBitsToItsOwnData) {
  const Picture colour = blocks(8, 8, 3, 50);
  const auto [tables, image] = splitJpeg(test::encodeJpeg(blocks(8, 8, 3, 1), test::JpegColor::YCbCr));
  SwfWriter tags;
  tags.tag(kTagJpegTables, tables);
  tags.tag(kTagJpegTables, Bytes());
  tags.tag(kTagDefineBits, SwfWriter().u16(3).bytes(test::encodeJpeg(colour, test::JpegColor::YCbCr)));
  BitmapImport import(tags);
  ASSERT_NE(import.bitmap(), nullptr) << import.warnings();
  expectPicture(*import.bitmap(), colour, 2);
}

TEST(DefineBitsJpeg, Jpeg2WithMarkerPairsDecodes) {
  const Picture colour = blocks(16, 16, 3, 9);
  const Bytes jpeg = test::encodeJpeg(colour, test::JpegColor::YCbCr);
  const auto [tables, image] = splitJpeg(jpeg);
  // FF D9 FF D8 FF D8 ... in front; and tables and image as two streams.
  const Bytes prefixed = concat({kMarkerPair, jpeg});
  const Bytes joined = concat({tables, image});
  for (const Bytes* data : {&prefixed, &joined}) {
    BitmapImport import(SwfWriter().tag(kTagDefineBitsJpeg2, SwfWriter().u16(3).bytes(*data)));
    ASSERT_NE(import.bitmap(), nullptr) << import.warnings();
    expectPicture(*import.bitmap(), colour, 2);
  }
}

SwfWriter jpeg3Tag(uint16_t code, const Bytes& image, const Bytes& alphaData) {
  SwfWriter body;
  body.u16(3).u32(static_cast<uint32_t>(image.size()));
  if (code == kTagDefineBitsJpeg4) body.u16(0x0080);  // DeblockParam
  body.bytes(image).bytes(alphaData);
  return body;
}

TEST(DefineBitsJpeg, AlphaPlaneStraightensThePremultipliedColour) {
  // Colour premultiplied by alpha: each block of the picture has one alpha,
  // and the colour is at most that alpha, except in the last block, where
  // it is 200 at alpha 100 and is clamped.
  const uint8_t alphas[] = {255, 128, 0, 100};
  for (uint32_t channels : {3u, 1u}) {
    SCOPED_TRACE(channels);
    Picture colour{32, 8, channels, Bytes(32 * 8 * channels)};
    Bytes alpha(32 * 8);
    for (uint32_t x = 0; x < 32; ++x)
      for (uint32_t y = 0; y < 8; ++y) {
        const uint8_t a = alphas[x / 8];
        alpha[y * 32 + x] = a;
        for (uint32_t c = 0; c < channels; ++c)
          colour.samples[(y * 32 + x) * channels + c] = x / 8 == 3 ? 200 : static_cast<uint8_t>(a * (c + 1) / 4);
      }
    const Bytes jpeg = test::encodeJpeg(colour, channels == 1 ? test::JpegColor::Grey : test::JpegColor::YCbCr);
    for (uint16_t code : {kTagDefineBitsJpeg3, kTagDefineBitsJpeg4}) {
      BitmapImport import(SwfWriter().tag(code, jpeg3Tag(code, jpeg, test::zlibCompress(alpha))));
      const Bitmap* b = import.bitmap();
      ASSERT_NE(b, nullptr) << import.warnings();
      EXPECT_EQ(b->format, channels == 1 ? BitmapPixelFormat::Gray8Alpha : BitmapPixelFormat::Rgb24Alpha);
      auto near = [](Rgba got, Rgba want) {
        for (int c = 0; c < 4; ++c)
          if (std::abs(got[c] - want[c]) > (c == 3 ? 0 : 3)) return false;
        return true;
      };
      const int grey = channels == 1;
      EXPECT_PRED2(near, pixel(*b, 0, 0), (Rgba{63, grey ? 63 : 127, grey ? 63 : 191, 255}));
      EXPECT_PRED2(near, pixel(*b, 8, 0), (Rgba{64, grey ? 64 : 128, grey ? 64 : 191, 128}));
      EXPECT_EQ(pixel(*b, 16, 0), (Rgba{0, 0, 0, 0}));
      EXPECT_EQ(pixel(*b, 31, 7), (Rgba{255, 255, 255, 100}));
    }
  }
}

TEST(DefineBitsJpeg, Jpeg3WithoutAlphaDataIsOpaque) {
  const Picture colour = blocks(8, 8, 3, 20);
  const Bytes jpeg = test::encodeJpeg(colour, test::JpegColor::YCbCr);
  BitmapImport import(SwfWriter().tag(kTagDefineBitsJpeg3, jpeg3Tag(kTagDefineBitsJpeg3, jpeg, {})));
  ASSERT_NE(import.bitmap(), nullptr) << import.warnings();
  EXPECT_EQ(import.bitmap()->format, BitmapPixelFormat::Rgb24);
  expectPicture(*import.bitmap(), colour, 2);
}

TEST(DefineBitsJpeg, CmykAndYcckBecomeRgb) {
  // Inverted CMYK (the APP14 marker's form): 255 is no ink. Cyan-free magenta, no black ink.
  Picture ink{8, 8, 4, Bytes()};
  for (int i = 0; i < 64; ++i) ink.samples.insert(ink.samples.end(), {255, 0, 255, 255});
  for (test::JpegColor color : {test::JpegColor::Cmyk, test::JpegColor::Ycck}) {
    BitmapImport import(SwfWriter().tag(kTagDefineBitsJpeg2, SwfWriter().u16(3).bytes(test::encodeJpeg(ink, color))));
    ASSERT_NE(import.bitmap(), nullptr) << import.warnings();
    EXPECT_EQ(import.bitmap()->format, BitmapPixelFormat::Rgb24);
    const auto got = pixel(*import.bitmap(), 4, 4);
    EXPECT_NEAR(got[0], 255, 3);
    EXPECT_NEAR(got[1], 0, 3);
    EXPECT_NEAR(got[2], 255, 3);
  }
}

TEST(DefineBitsJpeg, PngAndGifDataDecode) {
  // A PNG with alpha (written by our own encoder), in DefineBitsJPEG2 and,
  // with an alpha plane on top, in DefineBitsJPEG3.
  Bitmap source(BitmapPixelFormat::Rgb24Alpha, 2, 2);
  const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  for (uint32_t y = 0; y < 2; ++y) {
    std::copy_n(rgb + 6 * y, 6, source.row(y));
    source.alphaRow(y)[0] = 255;
    source.alphaRow(y)[1] = 128;
  }
  test::RecordingStream png;
  std::string why;
  ASSERT_TRUE(encodePng(source, png, why)) << why;
  const std::string written = png.all();
  const Bytes pngData(written.begin(), written.end());

  SwfWriter tags;
  tags.tag(kTagDefineBitsJpeg2, SwfWriter().u16(3).bytes(pngData));
  tags.tag(kTagDefineBitsJpeg3, jpeg3Tag(kTagDefineBitsJpeg3, pngData, test::zlibCompress(Bytes{255, 0, 128, 128})));
  // A GIF with four colours, one of them transparent, and one without.
  const Bytes palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3};
  const Picture indexes{3, 2, 1, {0, 1, 2, 3, 2, 1}};
  tags.tag(kTagDefineBitsJpeg2, SwfWriter().u16(4).bytes(test::encodeGif(indexes, palette, 3)));
  tags.tag(kTagDefineBitsJpeg2, SwfWriter().u16(5).bytes(test::encodeGif(indexes, palette, -1, true)));
  BitmapImport import(tags);
  EXPECT_EQ(import.warnings(), "");

  const Bitmap* plain = import.bitmap(1);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->format, BitmapPixelFormat::Rgb24Alpha);
  EXPECT_EQ(pixel(*plain, 1, 0), (Rgba{0, 255, 0, 128}));
  const Bitmap* masked = import.bitmap(2);
  ASSERT_NE(masked, nullptr);
  EXPECT_EQ(pixel(*masked, 0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixel(*masked, 1, 0), (Rgba{0, 255, 0, 0}));
  EXPECT_EQ(pixel(*masked, 1, 1), (Rgba{9, 9, 9, 64}));

  const Bitmap* transparent = import.bitmap(3);
  ASSERT_NE(transparent, nullptr);
  EXPECT_EQ(transparent->format, BitmapPixelFormat::Rgb24Alpha);
  EXPECT_EQ(pixel(*transparent, 2, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(pixel(*transparent, 0, 1)[3], 0);
  const Bitmap* indexed = import.bitmap(4);
  ASSERT_NE(indexed, nullptr);
  EXPECT_EQ(indexed->format, BitmapPixelFormat::Indexed8);
  EXPECT_EQ(indexed->paletteCount, 4);
  for (uint32_t y = 0; y < 2; ++y)
    for (uint32_t x = 0; x < 3; ++x) EXPECT_EQ(indexed->row(y)[x], indexes.at(x, y)[0]) << x << "," << y;
}

TEST(DefineBitsJpeg, UndecodableBitmapsBecomeWarnings) {
  const Bytes jpeg = test::encodeJpeg(blocks(16, 16, 3, 0), test::JpegColor::YCbCr);
  // A frame header claiming 60000 x 60000 pixels over a few hundred bytes.
  Bytes huge = jpeg;
  for (size_t i = 0; i + 8 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      huge[i + 5] = huge[i + 7] = 0xEA;
      huge[i + 6] = huge[i + 8] = 0x60;
      break;
    }
  const WarningCase cases[] = {
      {"image of 3 bytes", kTagDefineBitsJpeg2, SwfWriter().u16(3).bytes({0xFF, 0xD8, 0xFF}),
       "the image data is shorter than 4 bytes"},
      {"empty JPEG4", kTagDefineBitsJpeg4, jpeg3Tag(kTagDefineBitsJpeg4, {}, {}),
       "the image data is shorter than 4 bytes"},
      {"not a picture", kTagDefineBitsJpeg2, SwfWriter().u16(3).bytes({'B', 'M', 0, 0, 0, 0}),
       "the image data is neither JPEG, PNG nor GIF"},
      {"corrupt JPEG", kTagDefineBitsJpeg2, SwfWriter().u16(3).bytes({0xFF, 0x00, 0x01, 0x02}),
       "the JPEG data could not be decoded (Not a JPEG file: starts with 0xff 0x00)"},
      {"claimed size", kTagDefineBitsJpeg2, SwfWriter().u16(3).bytes(huge),
       "the picture (60000 x 60000 pixels) is larger than its data can hold"},
      {"bad PNG", kTagDefineBitsJpeg2, SwfWriter().u16(3).bytes({0x89, 'X', 'Y', 'Z', 0, 0, 0, 0}),
       "the PNG data could not be decoded (Not a PNG file)"},
      {"alpha offset past the tag", kTagDefineBitsJpeg3, SwfWriter().u16(3).u32(100000).bytes(jpeg),
       "the image data runs past the end of the tag"},
      {"short alpha data", kTagDefineBitsJpeg3, jpeg3Tag(kTagDefineBitsJpeg3, jpeg, test::zlibCompress(Bytes(100, 7))),
       "the alpha data is short or damaged"},
      {"no alpha offset", kTagDefineBitsJpeg3, SwfWriter().u16(3).u16(0), "the tag is too short"},
  };
  expectWarnings(cases, 3);
}

}  // namespace
}  // namespace orvex
