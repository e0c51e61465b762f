// A static text as text: the glyphs that the records of a DefineText
// place, turned into lines and runs of characters that can be edited.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/font.h"
#include "model/primitives.h"
#include "model/symbol.h"
#include "model/text.h"

namespace orvex {

// One glyph as the text records place it: the state of the records before
// it, its index in the font and its advance, all in the text's space.
struct PlacedGlyph {
  const Font* font = nullptr;  // null when the records named no font
  LibraryNumber fontNumber = kNoSymbol;
  Color color;
  int32_t x = 0;  // the pen before the glyph
  int32_t y = 0;  // the baseline
  uint16_t height = 0;  // twips
  uint32_t index = 0;
  int32_t advance = 0;
};

// The character a glyph shows, or 0 when it has none that a text could
// hold (no font, an index beyond it, no code, a control character).
char16_t glyphCharacter(const PlacedGlyph& glyph);

// The static text that shows `glyphs`: one paragraph per line (a change
// of the baseline), within a line one run per font, size, colour and
// letter spacing. Null when a glyph has no character or there is none.
// `bounds` and `matrix` are the DefineText's.
std::unique_ptr<Text> staticTextOf(const std::vector<PlacedGlyph>& glyphs, const Rect& bounds, const Matrix& matrix);

}  // namespace orvex
