// DefineFont, DefineFont2, DefineFont3 and DefineFont4 into font symbols;
// DefineFontInfo, DefineFontInfo2 and DefineFontName complete a font
// defined before them.
#include <vector>

#include "model/document.h"
#include "model/font.h"
#include "resources/string_ids.h"
#include "swf/records/glyph_outline.h"
#include "swf/swf_converter.h"
#include "swf/tags/font_lookup.h"
#include "swf/tags/tag_handlers.h"

namespace orvex::tags {
namespace {

// DefineFont2/3 flags.
constexpr uint8_t kHasLayout = 0x80;
constexpr uint8_t kSmallText2 = 0x20;
constexpr uint8_t kWideOffsets = 0x08;
constexpr uint8_t kWideCodes2 = 0x04;
constexpr uint8_t kItalic2 = 0x02;
constexpr uint8_t kBold2 = 0x01;
// DefineFontInfo/2 flags.
constexpr uint8_t kSmallTextInfo = 0x20;
constexpr uint8_t kItalicInfo = 0x04;
constexpr uint8_t kBoldInfo = 0x02;
constexpr uint8_t kWideCodesInfo = 0x01;

// Font names are often stored with their terminating NUL counted in the
// length; the NULs are no part of the name.
String fontName(const String& name) {
  std::u16string_view text = name.view();
  while (!text.empty() && text.back() == 0) text.remove_suffix(1);
  return text.size() == name.view().size() ? name : String(text);
}

// Registers a new font for the id that opens the tag; null when the tag
// cannot be read or no library number is left.
Font* registerFont(SwfConverter& converter) {
  const uint16_t fontId = converter.readU16();
  if (converter.errorCode() != kNoError) return nullptr;
  const LibraryNumber number = converter.registerCharacter(fontId);
  Document& document = converter.document();
  if (number == 0 || document.findSymbol(number)) return nullptr;
  auto font = std::make_unique<Font>(String::formatEntry(ids::kSymbolName, number));
  Font* result = font.get();
  document.addSymbol(number, std::move(font));
  return result;
}

// The offset table of DefineFont to DefineFont3: where each glyph starts,
// counted from the table's first byte. The glyphs follow one another, but
// not always end to end: tools write a glyph that draws nothing as one
// byte (its style index widths) without an end record.
struct GlyphTable {
  uint32_t start = 0;  // the reader's position at the table
  std::vector<uint32_t> offsets;
  uint32_t end = 0;    // offset of the end of the last glyph
};

// Reads `count` offsets of `wide` (32-bit) or 16-bit size; false when the
// tag does not hold them.
bool readOffsets(SwfConverter& converter, GlyphTable& table, uint32_t count, bool wide) {
  if (converter.remaining() / (wide ? 4 : 2) < count) return false;
  table.offsets.reserve(count);
  for (uint32_t i = 0; i < count; ++i) table.offsets.push_back(wide ? converter.readU32() : converter.readU16());
  return converter.errorCode() == kNoError;
}

// Reads the glyph outlines at the offsets of `table`. An offset behind
// what was read, or past the tag, is not followed: that glyph is read
// where the one before it ended.
bool readGlyphs(SwfConverter& converter, Font& font, const GlyphTable& table, uint8_t variant) {
  const size_t count = table.offsets.size();
  for (size_t i = 0; i < count; ++i) {
    const uint64_t at = uint64_t{table.start} + table.offsets[i];
    const uint64_t next = uint64_t{table.start} + (i + 1 < count ? table.offsets[i + 1] : table.end);
    if (at >= converter.consumed() && at <= converter.limit()) converter.skip(static_cast<uint32_t>(at - converter.consumed()));
    auto glyph = std::make_unique<FontEntity>();
    if (at == converter.consumed() && next >= at && next - at < 2) {
      // Too short for an end record: an empty glyph.
      converter.skip(static_cast<uint32_t>(next - at));
    } else if (!readGlyphOutline(converter, *glyph, variant)) {
      return false;
    }
    font.glyphs.push_back(std::move(glyph));
  }
  return true;
}

// The code table: one code per glyph, in glyph order.
void readCodes(SwfConverter& converter, Font& font, bool wide) {
  for (auto& glyph : font.glyphs) {
    if (converter.errorCode() != kNoError) return;
    glyph->code = wide ? converter.readU16() : converter.readU8();
  }
}

bool defineFont1(SwfConverter& converter, Font& font) {
  // OffsetTable: one u16 per glyph, the first offset is the table's size.
  // A font without glyphs (a device font that DefineFontInfo names) may
  // end right after its id.
  if (converter.remaining() == 0) return true;
  GlyphTable table;
  table.start = converter.consumed();
  const uint16_t firstOffset = converter.readU16();
  const uint32_t count = firstOffset / 2;
  if (count == 0 || converter.errorCode() != kNoError) return converter.errorCode() == kNoError;
  table.offsets.push_back(firstOffset);
  if (!readOffsets(converter, table, count - 1, false)) return false;
  table.end = converter.limit() - table.start;  // the last glyph runs to the tag's end
  return readGlyphs(converter, font, table, 1);
}

bool defineFont2Or3(SwfConverter& converter, Font& font, uint8_t variant) {
  const uint8_t flags = converter.readU8();  // bit 6 ShiftJIS and bit 4 ANSI are not kept
  font.smallText = flags & kSmallText2;
  font.italic = flags & kItalic2;
  font.bold = flags & kBold2;
  font.languageCode = converter.readU8();
  const uint8_t nameLength = converter.readU8();
  font.fontName = fontName(converter.readString(nameLength));
  const uint16_t count = converter.readU16();
  if (converter.errorCode() != kNoError) return false;

  const bool wideOffsets = flags & kWideOffsets;
  const uint32_t offsetSize = wideOffsets ? 4 : 2;
  // The CodeTableOffset after the (empty) offset table of a font without
  // glyphs is written by some tools and left out by others; with layout,
  // the 8 bytes of an empty layout tell which.
  const bool hasCodeTableOffset =
      count != 0 || ((flags & kHasLayout) && converter.remaining() >= offsetSize + 8);
  GlyphTable table;
  table.start = converter.consumed();
  if (hasCodeTableOffset) {
    if (!readOffsets(converter, table, uint32_t{count} + 1, wideOffsets)) return false;
    table.end = table.offsets.back();  // CodeTableOffset
    table.offsets.pop_back();
  }
  if (count != 0) {
    if (!readGlyphs(converter, font, table, variant)) return false;
    const uint64_t codes = uint64_t{table.start} + table.end;
    if (codes >= converter.consumed() && codes <= converter.limit()) converter.skip(static_cast<uint32_t>(codes - converter.consumed()));
    readCodes(converter, font, flags & kWideCodes2);
  }
  if (flags & kHasLayout) {
    font.layoutEm = variant == 3 ? 20480 : 1024;
    font.ascent = converter.readS16();
    font.descent = converter.readS16();
    font.leading = converter.readS16();
    for (auto& glyph : font.glyphs) {
      if (converter.errorCode() != kNoError) return false;
      glyph->advance = converter.readS16();
    }
    for (auto& glyph : font.glyphs) {
      if (converter.errorCode() != kNoError) return false;
      glyph->bounds = converter.readRect();
    }
    // KERNINGRECORDs, taken as they are read: the count alone sizes
    // nothing.
    const uint16_t kerningCount = converter.readU16();
    const bool wide = flags & kWideCodes2;
    for (uint32_t i = 0; i < kerningCount && converter.errorCode() == kNoError; ++i) {
      KerningRecord record;
      record.code1 = wide ? converter.readU16() : converter.readU8();
      record.code2 = wide ? converter.readU16() : converter.readU8();
      record.adjustment = converter.readS16();
      if (converter.errorCode() == kNoError) font.kerning.push_back(record);
    }
  }
  // Whatever follows is skipped by the tag loop.
  return converter.errorCode() == kNoError;
}

bool defineFont4(SwfConverter& converter, Font& font) {
  // Flags: bit 2 HasFontData, bit 1 Italic, bit 0 Bold. The font data (a
  // CFF font) that follows the name is not kept.
  const uint8_t flags = converter.readU8();
  font.italic = flags & 0x02;
  font.bold = flags & 0x01;
  font.fontName = fontName(converter.readString());
  return converter.errorCode() == kNoError;
}

}  // namespace

bool defineFont(SwfConverter& converter, SwfPlayList&, uint8_t version) {
  Font* font = registerFont(converter);
  if (!font) return false;
  switch (version) {
    case 1: return defineFont1(converter, *font);
    case 2:
    case 3: return defineFont2Or3(converter, *font, version);
    default: return defineFont4(converter, *font);
  }
}

bool defineFontInfo(SwfConverter& converter, SwfPlayList&, uint8_t version) {
  Font* font = lookupFont(converter, converter.readU16());
  // Information on a font that is not defined (yet) changes nothing; the
  // tag loop skips the rest.
  if (!font || converter.errorCode() != kNoError) return converter.errorCode() == kNoError;
  const uint8_t nameLength = converter.readU8();
  String name = fontName(converter.readString(nameLength));
  const uint8_t flags = converter.readU8();  // bit 4 ShiftJIS and bit 3 ANSI are not kept
  if (version == 2) font->languageCode = converter.readU8();
  if (converter.errorCode() != kNoError) return false;
  font->fontName = std::move(name);
  font->smallText = flags & kSmallTextInfo;
  font->italic = flags & kItalicInfo;
  font->bold = flags & kBoldInfo;
  readCodes(converter, *font, flags & kWideCodesInfo);
  return converter.errorCode() == kNoError;
}

bool defineFontName(SwfConverter& converter, SwfPlayList&, uint8_t) {
  Font* font = lookupFont(converter, converter.readU16());
  if (!font || converter.errorCode() != kNoError) return converter.errorCode() == kNoError;
  String name = fontName(converter.readString());
  String notice = converter.readString();
  if (converter.errorCode() != kNoError) return false;
  font->fontName = std::move(name);
  font->notice = std::move(notice);
  return true;
}

}  // namespace orvex::tags
