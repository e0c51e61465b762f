/*
 * Gathers facts about font and text tags for the movie scanner. scanTextTag dispatches on the tag
 * code. Font definitions fill facts.fonts with which glyphs draw and, where present, each glyph's
 * character code, and font info and name tags then update fonts already defined. Static texts look
 * these fonts up to record the glyphs they draw, with their colour, and to rebuild their
 * characters, so a font must be scanned before the texts that use it.
 */
#include "tests/xfl/text_facts.h"

namespace orvex::test {
namespace {

// Strips trailing NULs only, so a name stored with terminators, such as "Sans" plus two NULs,
// becomes "Sans"; an all-NUL name becomes empty.
std::u16string withoutNuls(const String& name) {
  std::u16string text = name.toStdString();
  while (!text.empty() && text.back() == 0) text.pop_back();
  return text;
}

// The glyphs of DefineFont 1 to 3, found through the offset table: a glyph
// draws nothing when it is shorter than two bytes or its first shape
// record is the end record. `start` is where the offset table begins,
// `offsets` holds one offset per glyph and one for the end of the last.
std::vector<bool> drawnGlyphs(SwfReader& r, uint32_t start, const std::vector<uint32_t>& offsets) {
  std::vector<bool> drawn;
  for (size_t i = 0; i + 1 < offsets.size(); ++i) {
    // Offsets out of order are not followed.
    if (start + offsets[i] < r.consumed() || offsets[i + 1] < offsets[i]) return drawn;
    r.skip(start + offsets[i] - r.consumed());
    // A glyph shorter than two bytes cannot hold the bit-count byte and a shape record. For
    // example, offsets 4 and 5 give length 1, so the glyph is marked not drawn without being read.
    if (offsets[i + 1] - offsets[i] < 2) {
      drawn.push_back(false);
      continue;
    }
    r.readU8();  // NumFillBits, NumLineBits
    // TypeFlag and the five state flags all clear: the end record.
    drawn.push_back(r.readBits(6) != 0);
  }
  return drawn;
}

void scanFont1(SwfReader& r, uint32_t end, FontFacts& font) {
  const uint32_t start = r.consumed();
  std::vector<uint32_t> offsets;
  offsets.push_back(r.readU16());
  // The first offset equals the table size at two bytes per glyph, so it also gives the glyph
  // count: a first offset of 6 means three glyphs, so two more entries are read. The loop stops on
  // a read error.
  for (uint32_t i = 1; i < offsets[0] / 2 && r.errorCode() == kNoError; ++i) offsets.push_back(r.readU16());
  offsets.push_back(end - start);
  if (offsets[0] >= 2) font.drawn = drawnGlyphs(r, start, offsets);
}

void scanFont2(SwfReader& r, FontFacts& font) {
  const uint8_t flags = r.readU8();
  r.readU8();
  font.name = withoutNuls(r.readString(r.readU8()));
  const uint16_t count = r.readU16();
  const uint32_t start = r.consumed();
  std::vector<uint32_t> offsets;
  // Reads count + 1 offsets: one per glyph, then the code table offset, which drawnGlyphs uses as
  // the end of the last glyph. Bit 0x08 selects 32-bit offsets over 16-bit ones.
  for (uint32_t i = 0; count > 0 && i <= count && r.errorCode() == kNoError; ++i)  // with the CodeTableOffset
    offsets.push_back((flags & 0x08) ? r.readU32() : r.readU16());
  if (count == 0) return;
  font.drawn = drawnGlyphs(r, start, offsets);
  // The code table follows the last glyph.
  if (r.errorCode() != kNoError || start + offsets.back() < r.consumed()) return;
  r.skip(start + offsets.back() - r.consumed());
  for (uint32_t i = 0; i < count && r.errorCode() == kNoError; ++i) {
    const uint16_t code = (flags & 0x04) ? r.readU16() : r.readU8();
    if (r.errorCode() == kNoError) font.codes.push_back(code);
  }
}

// Rejects control characters below 0x20 and from 0x7F to 0x9F, surrogate halves, and 0xFFFE and
// 0xFFFF.
bool printable(uint16_t code) {
  return code >= 0x20 && !(code >= 0x7F && code < 0xA0) && !(code >= 0xD800 && code < 0xE000) && code < 0xFFFE;
}

void scanText(SwfReader& r, bool withAlpha, MovieFacts& facts) {
  ++facts.staticTexts;
  StaticTextFacts text;
  bool allPrintable = true;
  text.id = r.readU16();
  r.readRect();
  r.readMatrix();
  const unsigned glyphBits = r.readU8();
  const unsigned advanceBits = r.readU8();
  // -1 means no font is chosen yet. Because it is declared outside the record loop, a record that
  // names no font keeps the previous record's font.
  int32_t font = -1;
  uint32_t color = 0xFF000000;
  for (uint8_t flags = r.readU8(); flags != 0 && r.errorCode() == kNoError; flags = r.readU8()) {
    if (flags & 0x08) font = r.readU16();
    if (flags & 0x04) {
      const Color c = r.readColor(withAlpha);
      color = uint32_t{c.alpha} << 24 | uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
    }
    if (flags & 0x01) r.readU16();
    if (flags & 0x02) r.readU16();
    if (flags & 0x08) r.readU16();
    // Looked up once per record; an unknown font id makes every glyph of the record count as
    // unknown.
    const auto found = font >= 0 ? facts.fonts.find(static_cast<uint16_t>(font)) : facts.fonts.end();
    for (uint8_t n = r.readU8(); n > 0 && r.errorCode() == kNoError; --n) {
      const uint32_t index = r.readBits(glyphBits);
      r.readBits(advanceBits);
      if (found != facts.fonts.end() && index < found->second.drawn.size() && found->second.drawn[index])
        facts.drawnGlyphs.emplace(found->first, index, color);
      const bool known = found != facts.fonts.end() && index < found->second.codes.size() &&
                         printable(found->second.codes[index]);
      // One glyph without a printable code spoils the whole text, which is then not kept even if
      // other glyphs had codes.
      allPrintable &= known;
      if (known) text.characters += static_cast<char16_t>(found->second.codes[index]);
    }
  }
  if (allPrintable && !text.characters.empty() && r.errorCode() == kNoError)
    facts.textsWithCharacters.push_back(std::move(text));
}

void scanEditText(SwfReader& r, MovieFacts& facts) {
  EditTextFacts text;
  text.id = r.readU16();
  r.readRect();
  const uint16_t flags = r.readU16();
  if (flags & 0x0001) r.readU16();
  if (flags & 0x8000) r.readString();
  if (flags & 0x0001) r.readU16();
  if (flags & 0x0004) r.readColor(true);
  if (flags & 0x0002) r.readU16();
  if (flags & 0x2000) r.skip(9);
  r.readString();
  // Without bit 0x0080 there is no initial text, and nothing is recorded.
  if (!(flags & 0x0080)) return;
  text.html = flags & 0x0200;
  text.text = r.readString().toStdString();
  if (r.errorCode() == kNoError) facts.editTexts.push_back(std::move(text));
}

}  // namespace

void scanTextTag(SwfReader& r, uint16_t code, uint32_t end, MovieFacts& facts) {
  switch (code) {
    case 10: case 48: case 75: case 91: {
      const uint16_t id = r.readU16();
      if (facts.fonts.count(id)) return;  // the first definition of an id counts
      // Inserted before its glyphs are read, so a definition that fails partway still blocks later
      // definitions of the same id.
      FontFacts& font = facts.fonts[id];
      if (code == 10 && r.consumed() < end) scanFont1(r, end, font);
      if (code == 48 || code == 75) scanFont2(r, font);
      if (code == 91) {
        r.readU8();
        font.name = withoutNuls(r.readString());
      }
      break;
    }
    case 13: case 62: {  // DefineFontInfo 1 and 2
      const auto font = facts.fonts.find(r.readU16());
      if (font == facts.fonts.end()) break;
      font->second.name = withoutNuls(r.readString(r.readU8()));
      const uint8_t flags = r.readU8();
      if (code == 62) r.readU8();  // LanguageCode
      // Codes from the definition are replaced by reading one code per entry of the font's drawn
      // list; a font with an empty drawn list gets no codes.
      font->second.codes.clear();
      for (size_t i = 0; i < font->second.drawn.size() && r.errorCode() == kNoError; ++i) {
        const uint16_t c = (flags & 0x01) ? r.readU16() : r.readU8();
        if (r.errorCode() == kNoError) font->second.codes.push_back(c);
      }
      break;
    }
    case 88: {  // DefineFontName
      const auto font = facts.fonts.find(r.readU16());
      if (font != facts.fonts.end()) font->second.name = withoutNuls(r.readString());
      break;
    }
    case 11: case 33: scanText(r, code == 33, facts); break;
    case 37: scanEditText(r, facts); break;
    default: break;
  }
}

}  // namespace orvex::test
