// Fonts (DefineFont 1 to 4 with DefineFontInfo and DefineFontName): the
// glyph outlines with their character codes, advances and bounds, and the
// kerning pairs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/shape.h"
#include "model/symbol.h"

namespace orvex {

// One glyph: its outline as shape records on the 20480-unit em square
// (DefineFont and DefineFont2 outlines, drawn on a 1024-unit square, are
// scaled by 20 when read). The records name fill style 1, which a glyph
// does not own: whoever draws the glyph supplies the fill. Shape::bounds
// holds the glyph's entry of the font's bounds table (all zero without
// layout), not a measure of the outline.
class FontEntity : public Shape {
 public:
  FontEntity() : Shape(Rect{}) {}

  uint16_t code = 0;     // the character; 0 until a code table gives it
  int16_t advance = 0;   // em units, from the layout
};

struct KerningRecord {
  uint16_t code1 = 0;
  uint16_t code2 = 0;
  int16_t adjustment = 0;
  friend bool operator==(const KerningRecord&, const KerningRecord&) = default;
};

class Font : public Symbol {
 public:
  explicit Font(String name) : Symbol(SymbolKind::Font, std::move(name)) {}

  String fontName;
  String notice;  // DefineFontName's copyright line; kept, not written
  bool smallText = false;
  bool italic = false;
  bool bold = false;
  uint8_t languageCode = 1;
  // The em square of the layout (ascent, descent, leading, advances): 1024
  // for DefineFont2, 20480 for DefineFont3; 0 for a font without layout.
  int32_t layoutEm = 0;
  // Em units; only fonts with layout give them.
  int16_t ascent = 0;
  int16_t descent = 0;
  int16_t leading = 0;
  std::vector<std::unique_ptr<FontEntity>> glyphs;  // by glyph index
  std::vector<KerningRecord> kerning;
};

}  // namespace orvex
