// DefineFont 1 to 4, DefineFontInfo 1 and 2 and DefineFontName into font
// symbols.
#include <gtest/gtest.h>

#include "model/font.h"
#include "model/outline_bounds.h"
#include "swf/tag_codes.h"
#include "tests/support/text_tags.h"
#include "tests/swf/import_helpers.h"

namespace orvex {
namespace {

using test::SwfWriter;

// Builds a movie from the given tags with an end tag appended, and looks fonts up by library
// number; font() gives null when that number holds no Font.
struct FontImport : test::Import {
  explicit FontImport(const SwfWriter& tags) : Import(SwfWriter(tags).endTag()) {}
  explicit FontImport(test::Bytes movie) : Import(std::move(movie)) {}
  Font* font(LibraryNumber number) const { return dynamic_cast<Font*>(document.findSymbol(number)); }
};

TEST(DefineFont, Font2And3WithLayout) {
  // DefineFont2 outlines are on a 1024-unit em square and grow by 20;
  // DefineFont3 ones are taken as they are.
  for (const auto& [code, scale] : {std::pair{kTagDefineFont2, 20}, std::pair{kTagDefineFont3, 1}}) {
    SCOPED_TRACE(code);
    // The name is built from six bytes, so the trailing NUL is written into the tag and counted in
    // its name length.
    test::FontTag tag{.id = 7, .name = std::string("Serif\0", 6), .codes = {u'A', 0x263A}, .glyphSize = 500,
                      .layout = true};
    FontImport import(SwfWriter().tag(code, test::defineFontBody(tag)));
    ASSERT_TRUE(import.run()) << std::hex << import.error();

    Font* font = import.font(1);
    ASSERT_NE(font, nullptr);
    // Character id 7 is given library number 1, the first number handed out in this document.
    EXPECT_EQ(import.converter.lookupCharacter(7), 1);
    EXPECT_EQ(font->name, u"Symbol 00001");
    EXPECT_EQ(font->fontName, u"Serif");  // the terminating NUL counted in FontNameLen is no part of it
    EXPECT_EQ(font->languageCode, 1);
    EXPECT_EQ(font->ascent, 900);
    EXPECT_EQ(font->descent, 200);
    EXPECT_EQ(font->leading, 50);
    ASSERT_EQ(font->glyphs.size(), 2u);
    EXPECT_EQ(font->glyphs[0]->code, u'A');
    EXPECT_EQ(font->glyphs[1]->code, 0x263A);
    EXPECT_EQ(font->glyphs[1]->advance, 500);
    // The bounds table is not multiplied by 20 the way the outline records are.
    EXPECT_EQ(font->glyphs[1]->bounds, (Rect{0, 500, -500, 0}));  // the bounds table as stored
    const ShapeRecordArray& records = font->glyphs[0]->records;
    ASSERT_EQ(records.size(), 5u);
    // The first edge, 500 wide in the tag, comes out as 10000 for DefineFont2 and as 500 for
    // DefineFont3.
    EXPECT_EQ(records[1], ShapeRecord::straightEdge(500 * scale, 0));
    EXPECT_EQ(outlineBounds(records), (Rect{0, 500 * scale, -500 * scale, 0}));
  }
}

TEST(DefineFont, GlyphsAndCodesWhereTheOffsetTableSays) {
  // Glyph 0 draws nothing and is one byte long, without an end record;
  // a gap comes before the code table.
  const SwfWriter square = test::glyphOutline(100);
  const uint16_t table = 3 * 2;
  SwfWriter body;
  // Id 1, flags 0x04, language 1, a one-byte name and two glyphs. With 0x04 set the codes are 16
  // bits wide, as the code table below writes them.
  body.u16(1).u8(0x04).u8(1).u8(1).u8('F').u16(2);
  // Offsets count from the start of the table: glyph 0 at 6, glyph 1 at 7, and the code table at 7
  // + square.size() + 3. That skips three filler bytes, which must not be read as codes.
  body.u16(table).u16(table + 1).u16(table + 1 + square.size() + 3);
  body.u8(0x00).bytes(square.data()).bytes({0xEE, 0xEE, 0xEE}).u16(' ').u16('X');
  FontImport import(SwfWriter().tag(kTagDefineFont2, body));
  ASSERT_TRUE(import.run()) << std::hex << import.error();
  const Font& font = *import.font(1);
  ASSERT_EQ(font.glyphs.size(), 2u);
  // The one-byte glyph 0 yields no records even though it has no end record.
  EXPECT_TRUE(font.glyphs[0]->records.empty());
  EXPECT_EQ(font.glyphs[1]->records.size(), 5u);
  EXPECT_EQ(font.glyphs[0]->code, u' ');
  EXPECT_EQ(font.glyphs[1]->code, u'X');
}

TEST(DefineFont, KerningAndFlags) {
  SwfWriter body;
  body.u16(3).u8(0x80 | 0x20 | 0x02 | 0x01).u8(2).u8(4).bytes({'S', 'a', 'n', 's'});  // layout, small, italic, bold
  // One glyph with 16-bit offsets: the table is two entries (4 bytes), so the glyph starts at 4
  // and the code table follows right after it.
  body.u16(1).u16(4).u16(4 + static_cast<uint16_t>(test::glyphOutline(100).size()));
  body.bytes(test::glyphOutline(100).data()).u8('x');  // narrow codes
  // Layout: ascent 1, descent 2, leading 3, a single advance of 100 and a single bounds rectangle.
  body.s16(1).s16(2).s16(3).s16(100).rect({0, 100, -100, 0});
  // Two kerning pairs with 8-bit codes, since the flags lack 0x04, each followed by a signed
  // adjustment.
  body.u16(2).u8('x').u8('y').s16(-40).u8('y').u8('x').s16(25);
  FontImport import(SwfWriter().tag(kTagDefineFont2, body));
  ASSERT_TRUE(import.run()) << std::hex << import.error();
  const Font& font = *import.font(1);
  EXPECT_TRUE(font.smallText && font.italic && font.bold);
  EXPECT_EQ(font.languageCode, 2);
  EXPECT_EQ(font.glyphs.at(0)->code, u'x');
  EXPECT_EQ(font.kerning, (std::vector<KerningRecord>{{u'x', u'y', -40}, {u'y', u'x', 25}}));
}

TEST(DefineFont, Font1WithInfoAndName) {
  // DefineFont: three glyphs after a three-entry offset table, then
  // DefineFontInfo with exactly three codes, DefineFontName and
  // information on an undefined font, which changes nothing.
  SwfWriter font;
  const SwfWriter glyph = test::glyphOutline(10);
  // DefineFont has no glyph count field: the first offset, 6, gives 6 / 2 = 3 entries.
  font.u16(4).u16(6).u16(6 + glyph.size()).u16(6 + 2 * glyph.size());
  for (int i = 0; i < 3; ++i) font.bytes(glyph.data());
  SwfWriter info;
  // Font 4, a five-byte name ending in NUL, flags 0x01 (16-bit codes) and 0x04 (italic), then one
  // code per glyph.
  info.u16(4).u8(5).bytes({'C', 'o', 'd', 'e', 0}).u8(0x01 | 0x04).u16('a').u16('b').u16('c');
  SwfWriter tags;
  tags.tag(kTagDefineFont, font).tag(kTagDefineFontInfo, info);
  tags.tag(kTagDefineFontInfo2, SwfWriter().u16(99).u8(1).u8('Z').u8(0).u8(3));
  // DefineFontName replaces the name that DefineFontInfo set, and also supplies the notice.
  tags.tag(kTagDefineFontName, SwfWriter().u16(4).string("Code Pro").string("(c) nobody"));
  FontImport import(tags);
  ASSERT_TRUE(import.run()) << std::hex << import.error();
  const Font& f = *import.font(1);
  EXPECT_EQ(f.fontName, u"Code Pro");
  EXPECT_EQ(f.notice, u"(c) nobody");
  EXPECT_TRUE(f.italic);
  EXPECT_FALSE(f.bold);
  ASSERT_EQ(f.glyphs.size(), 3u);
  EXPECT_EQ(f.glyphs[2]->code, u'c');
  EXPECT_EQ(f.glyphs[0]->records[1], ShapeRecord::straightEdge(200, 0));
  // The info and name tags add no symbols, and the info for undefined font 99 adds none either.
  EXPECT_EQ(import.document.library.size(), 1u);
}

TEST(DefineFont, FontsWithoutGlyphs) {
  // DefineFont4 keeps its name and drops its font data; a device font of
  // DefineFont ends after its id; a DefineFont3 without glyphs may carry
  // a CodeTableOffset before its layout, or not.
  SwfWriter tags;
  // Flags 0x07 set italic and bold. The four bytes after the name are the font data, which is
  // dropped.
  tags.tag(kTagDefineFont4, SwfWriter().u16(1).u8(0x07).string("Open Type").bytes({1, 2, 3, 4}));
  tags.tag(kTagDefineFont, SwfWriter().u16(2));
  // Zero glyphs. This tag has a 16-bit code table offset of 2 before its layout and the next one
  // goes straight to the layout; both must yield ascent 1000.
  tags.tag(kTagDefineFont3, SwfWriter().u16(3).u8(0x84).u8(1).u8(2).bytes({'N', 'G'}).u16(0).u16(2)
                                .s16(1000).s16(200).s16(0).u16(0));
  tags.tag(kTagDefineFont3, SwfWriter().u16(4).u8(0x84).u8(1).u8(2).bytes({'N', 'H'}).u16(0)
                                .s16(1000).s16(200).s16(0).u16(0));
  FontImport import(tags);
  ASSERT_TRUE(import.run()) << std::hex << import.error();
  EXPECT_EQ(import.font(1)->fontName, u"Open Type");
  EXPECT_TRUE(import.font(1)->italic && import.font(1)->bold);
  EXPECT_TRUE(import.font(1)->glyphs.empty());
  EXPECT_TRUE(import.font(2)->glyphs.empty());
  EXPECT_EQ(import.font(3)->ascent, 1000);
  EXPECT_EQ(import.font(4)->ascent, 1000);
}

TEST(DefineFont, DataThatTheTagDoesNotHoldFailsTheImport) {
  const SwfWriter glyph = test::glyphOutline(10);
  // Builds a DefineFont2 body for font 1 with a one-byte name, the given glyph count and flags,
  // and then the given bytes.
  auto font2 = [&](uint16_t count, uint8_t flags, const SwfWriter& rest) {
    SwfWriter w;
    w.u16(1).u8(flags).u8(1).u8(1).u8('F').u16(count).bytes(rest.data());
    return w;
  };
  SwfWriter oneGlyph;
  // One glyph whose code table offset points right past it, where the data ends.
  oneGlyph.u16(4).u16(4 + glyph.size()).bytes(glyph.data());
  const struct {
    const char* what;
    uint16_t code;
    SwfWriter body;
  } cases[] = {
      {"more glyphs than the tag holds", kTagDefineFont2, font2(3, 0x04, oneGlyph)},
      {"65535 glyphs in a short tag", kTagDefineFont3, font2(0xFFFF, 0x0C, SwfWriter().u32(0))},
      {"code table past the end", kTagDefineFont2, font2(1, 0x04, oneGlyph)},
      {"kerning count beyond the data", kTagDefineFont2,
       font2(1, 0x80, SwfWriter(oneGlyph).u8('a').s16(0).s16(0).s16(0).s16(5).rect({}).u16(3).u8('a').u8('b').s16(1))},
      {"offset table past the end", kTagDefineFont, SwfWriter().u16(1).u16(4000)},
      {"font info codes past the end", kTagDefineFontInfo, SwfWriter().u16(2).u8(0).u8(0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SwfWriter tags;
    // Two glyphs for the DefineFontInfo case.
    tags.tag(kTagDefineFont2, test::defineFontBody({.id = 2, .codes = {1, 2}}));
    tags.tag(c.code, c.body);
    FontImport import(tags);
    // Each bad body must make the whole import fail with an error set, not merely skip the tag.
    EXPECT_FALSE(import.run());
    EXPECT_NE(import.error(), kNoError);
  }
}

}  // namespace
}  // namespace orvex
