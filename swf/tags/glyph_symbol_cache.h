// The graphic symbols that draw single glyphs of static texts, one per
// font, glyph and colour, shared by every static text of the import.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "model/primitives.h"
#include "model/symbol.h"

namespace orvex {

class GlyphSymbolCache {
 public:
  // The symbol drawing glyph `glyph` of font `font` in `color`, or
  // kNoSymbol when none was made yet.
  LibraryNumber find(LibraryNumber font, uint16_t glyph, const Color& color) const {
    const auto it = symbols_.find(key(font, glyph, color));
    return it == symbols_.end() ? kNoSymbol : it->second;
  }
  void add(LibraryNumber font, uint16_t glyph, const Color& color, LibraryNumber symbol) {
    symbols_.emplace(key(font, glyph, color), symbol);
  }
  size_t size() const { return symbols_.size(); }

 private:
  // Font in bits 48-63, glyph in 32-47, the colour as alpha-red-green-blue
  // in 0-31.
  static uint64_t key(LibraryNumber font, uint16_t glyph, const Color& color) {
    const uint32_t argb = uint32_t{color.alpha} << 24 | uint32_t{color.red} << 16 | uint32_t{color.green} << 8 |
                          color.blue;
    return uint64_t{font} << 48 | uint64_t{glyph} << 32 | argb;
  }

  std::unordered_map<uint64_t, LibraryNumber> symbols_;
};

}  // namespace orvex
