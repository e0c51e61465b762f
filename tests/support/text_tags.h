// Bodies of the font and text tags for tests and benchmarks: fonts of
// square glyphs, static texts and edit texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/swf_builder.h"

namespace orvex::test {

// A glyph outline (a SHAPE with one fill bit and no line bits): the square
// from (0, -size) to (size, 0), its top edge a curve bulging up by `bulge`
// when not 0.
SwfWriter glyphOutline(int32_t size, int32_t bulge = 0);

struct FontTag {
  uint16_t id = 1;
  std::string name = "Test";    // its bytes as given; FontNameLen counts them
  std::vector<uint16_t> codes = {};  // one square glyph per code
  int32_t glyphSize = 1000;
  bool layout = false;          // ascent 900, descent 200, leading 50; advances glyphSize; no kerning
};

// A DefineFont2 or DefineFont3 body (they are alike) with 16-bit offsets
// and codes.
SwfWriter defineFontBody(const FontTag& font);

struct GlyphEntry {
  uint32_t index = 0;
  int32_t advance = 0;
};

struct TextRecord {
  std::optional<uint16_t> font = std::nullopt;  // with `height`
  uint16_t height = 240;
  std::optional<Color> color = std::nullopt;
  std::optional<int16_t> x = std::nullopt;
  std::optional<int16_t> y = std::nullopt;
  std::vector<GlyphEntry> glyphs = {};
};

// A DefineText (version 1, RGB colours) or DefineText2 (2, RGBA) body.
SwfWriter defineTextBody(uint8_t version, uint16_t id, const Matrix& matrix, const std::vector<TextRecord>& records,
                         unsigned glyphBits = 8, unsigned advanceBits = 16);

struct EditTextTag {
  uint16_t id = 1;
  Rect bounds{0, 2000, 0, 400};
  uint16_t flags = 0;  // besides the Has* flags, which follow from the fields given
  std::optional<uint16_t> font = std::nullopt;  // with `height`
  uint16_t height = 240;
  std::optional<std::string> fontClass = std::nullopt;
  std::optional<Color> color = std::nullopt;
  std::optional<uint16_t> maxLength = std::nullopt;
  struct Layout {
    uint8_t align = 0;
    uint16_t leftMargin = 0;
    uint16_t rightMargin = 0;
    uint16_t indent = 0;
    int16_t leading = 0;
  };
  std::optional<Layout> layout = std::nullopt;
  std::string variable = "";
  std::optional<std::string> text = std::nullopt;  // its bytes as given
};

SwfWriter defineEditTextBody(const EditTextTag& tag);

}  // namespace orvex::test

namespace orvex::test {

// A movie of `texts` static texts (at most 50,000) of `glyphsPerText`
// glyphs each, in runs of 20 glyphs over four fonts of 95 glyphs and eight
// colours, and an HTML edit text for every eighth static text; 64 texts
// are placed per frame.
Bytes textHeavyMovie(uint32_t texts, uint32_t glyphsPerText);

}  // namespace orvex::test
