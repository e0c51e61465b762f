// "DOMFontItem": a font of the library with the characters it embeds,
// whole groups (upper case, lower case, digits, punctuation) by number in
// "embedRanges" and every other character in "embeddedCharacters".
#include <array>
#include <bit>
#include <vector>

#include "model/font.h"
#include "xfl/xfl_dom_writer.h"

namespace orvex {
namespace {

struct CodeRange {
  char16_t first;
  char16_t last;
};

// The groups 1 to 4 of "embedRanges".
struct EmbedGroup {
  std::array<CodeRange, 4> ranges;
  size_t rangeCount;
  uint32_t size;
};

constexpr EmbedGroup kGroups[] = {
    {{{{u'A', u'Z'}}}, 1, 26},
    {{{{u'a', u'z'}}}, 1, 26},
    {{{{u'0', u'9'}}}, 1, 10},
    {{{{u' ', u'/'}, {u':', u'@'}, {u'[', u'`'}, {u'{', u'~'}}}, 4, 33},
};

bool inGroup(const EmbedGroup& group, uint16_t code) {
  for (size_t i = 0; i < group.rangeCount; ++i)
    if (code >= group.ranges[i].first && code <= group.ranges[i].last) return true;
  return false;
}

// One flag per UTF-16 code, for one font at a time.
class CodeSet {
 public:
  CodeSet() : words_(0x10000 / 64) {}
  void set(uint16_t code) { words_[code >> 6] |= uint64_t{1} << (code & 63); }
  void clear(uint16_t code) { words_[code >> 6] &= ~(uint64_t{1} << (code & 63)); }
  // Calls f for every code that is set, in ascending order.
  template <typename F>
  void forEach(F f) const {
    for (size_t w = 0; w < words_.size(); ++w)
      for (uint64_t bits = words_[w]; bits != 0; bits &= bits - 1)
        f(static_cast<uint16_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits))));
  }

 private:
  std::vector<uint64_t> words_;
};

}  // namespace

bool XflDOMWriter::writeFontItem(LibraryNumber number, const Symbol& symbol) {
  const auto* font = dynamic_cast<const Font*>(&symbol);
  if (!font) return ok();
  const bool linked = !font->linkageIdentifier.empty() || !font->linkageClassName.empty();
  if (!linked && (font->glyphs.empty() || font->fontName.empty())) return ok();

  openElement(u"DOMFontItem");
  attribute(u"font", font->fontName);
  attribute(u"name", font->name);
  writeItemID(*font);
  writeLinkageAttributes(*font);
  formatAttribute(u"id", u"%d", number);
  if (!font->glyphs.empty()) {
    CodeSet codes;
    uint32_t counts[std::size(kGroups)] = {};
    for (const auto& glyph : font->glyphs) {
      codes.set(glyph->code);
      for (size_t g = 0; g < std::size(kGroups); ++g)
        if (inGroup(kGroups[g], glyph->code)) ++counts[g];
    }
    // A group is named when the font has as many glyphs in it as it has
    // characters (a code that two glyphs share counts twice).
    String ranges;
    for (size_t g = 0; g < std::size(kGroups); ++g) {
      if (counts[g] != kGroups[g].size) continue;
      for (size_t r = 0; r < kGroups[g].rangeCount; ++r)
        for (uint32_t c = kGroups[g].ranges[r].first; c <= kGroups[g].ranges[r].last; ++c)
          codes.clear(static_cast<uint16_t>(c));
      if (!ranges.empty()) ranges.append(u'|');
      ranges.appendFormat(u"%d", static_cast<int32_t>(g + 1));
    }
    // Codes the XML cannot carry as they are (controls, surrogates) are no
    // characters to embed: written, they would turn into U+FFFD.
    String characters;
    codes.forEach([&](uint16_t code) {
      if (XmlWriter::keepsCharacter(code)) characters.append(static_cast<char16_t>(code));
    });
    if (!ranges.empty()) attribute(u"embedRanges", ranges);
    if (!characters.empty()) attribute(u"embeddedCharacters", characters);
  }
  writeLastModified();
  return closeElement();
}

}  // namespace orvex
