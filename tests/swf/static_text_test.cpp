// DefineText and DefineText2: graphic symbols placing one shared glyph
// symbol per glyph.
#include <gtest/gtest.h>

#include "model/fill.h"
#include "model/font.h"
#include "swf/tag_codes.h"
#include "tests/support/text_tags.h"
#include "tests/swf/import_helpers.h"

namespace orvex {
namespace {

using test::GlyphEntry;
using test::SwfWriter;
using test::TextRecord;

const Color kRed{255, 0, 0, 255};
const Color kHalfBlue{0, 0, 255, 128};

// Font 1 (library number 1): glyph 0 a square of 100 units, glyph 1 with a
// curved top, glyph 2 empty.
SwfWriter fontTag() {
  SwfWriter glyphs[] = {test::glyphOutline(100), test::glyphOutline(100, 40), SwfWriter().u8(0x10).bits(0, 6).align()};
  SwfWriter w;
  w.u16(1).u8(0x04).u8(1).u8(1).u8('F').u16(3);
  uint16_t offset = 8;
  for (const SwfWriter& g : glyphs) w.u16(offset), offset = static_cast<uint16_t>(offset + g.size());
  w.u16(offset);
  for (const SwfWriter& g : glyphs) w.bytes(g.data());
  w.u16('a').u16('b').u16('c');
  return SwfWriter().tag(kTagDefineFont2, w);
}

struct TextImport : test::Import {
  explicit TextImport(const SwfWriter& tags) : Import(SwfWriter(fontTag()).bytes(tags.data()).endTag()) {}
  // The instances on the keyframe of graphic symbol `number`.
  const std::vector<std::unique_ptr<Element>>& instances(LibraryNumber number) const {
    return clip(number)->timeline()->firstLayer()->clipAt(0)->elements;
  }
  const Shape& glyphShape(LibraryNumber number) const { return *clip(number)->timeline()->firstLayer()->clipAt(0)->shape; }
};

TEST(DefineText, GlyphInstancesThroughTheTextMatrix) {
  // Height 240 scales the 20480-unit em square by 240 / 20480 = 768 in
  // 16.16; the text matrix doubles that and moves it. Glyph 7 is beyond the
  // font and glyph 2 is empty: neither is drawn, both move the pen.
  const Matrix textMatrix{.scaleX = 0x20000, .scaleY = 0x20000, .translateX = 1000, .translateY = 500};
  TextRecord record{.font = 1, .height = 240, .color = kRed, .x = 10, .y = 300,
                    .glyphs = {{0, 100}, {7, 50}, {2, 25}, {1, 0}}};
  TextImport import(SwfWriter().tag(kTagDefineText, test::defineTextBody(1, 9, textMatrix, {record})));
  ASSERT_TRUE(import.run()) << std::hex << import.error();

  MovieClip* text = import.clip(2);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(import.converter.lookupCharacter(9), 2);
  EXPECT_EQ(text->kind(), SymbolKind::Graphic);
  EXPECT_EQ(text->name, u"Symbol 00002");
  EXPECT_EQ(text->timeline()->firstLayer()->name, u"Layer 1");
  const auto& placed = import.instances(2);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0]->symbolNumber, 3);
  EXPECT_EQ(placed[0]->matrix, (Matrix{.scaleX = 1536, .scaleY = 1536, .translateX = 1020, .translateY = 1100}));
  EXPECT_EQ(placed[1]->symbolNumber, 4);
  EXPECT_EQ(placed[1]->matrix.translateX, 1000 + 2 * (10 + 100 + 50 + 25));

  // Each glyph symbol draws the outline in the text's colour, with the
  // outline's bounds, curve included (the top bulges up by half of 40 x 20).
  const Shape& square = import.glyphShape(3);
  EXPECT_EQ(import.clip(3)->name, u"Symbol 00003");
  ASSERT_EQ(square.fills.size(), 1u);
  EXPECT_EQ(static_cast<const SolidFill&>(*square.fills[0]).color, kRed);
  const auto* font = dynamic_cast<const Font*>(import.document.findSymbol(1));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(square.records, font->glyphs[0]->records);
  EXPECT_EQ(square.bounds, (Rect{0, 2000, -2000, 0}));
  EXPECT_EQ(import.glyphShape(4).bounds, (Rect{0, 2000, -2400, 0}));
  EXPECT_EQ(import.clip(3)->useCount, 1u);
}

TEST(DefineText, GlyphSymbolsAreSharedByFontGlyphAndColour) {
  const TextRecord red{.font = 1, .color = kRed, .glyphs = {{0, 10}, {0, 10}}};
  const TextRecord blue{.color = kHalfBlue, .glyphs = {{0, 10}}};
  SwfWriter tags;
  tags.tag(kTagDefineText, test::defineTextBody(1, 20, Matrix{}, {red}));
  tags.tag(kTagDefineText2, test::defineTextBody(2, 21, Matrix{}, {red, blue}));
  TextImport import(tags);
  ASSERT_TRUE(import.run()) << std::hex << import.error();
  // 1 font, 2 text (making 3, red), 4 text (making 5, half blue).
  EXPECT_EQ(import.document.library.size(), 5u);
  for (const auto& e : import.instances(2)) EXPECT_EQ(e->symbolNumber, 3);
  ASSERT_EQ(import.instances(4).size(), 3u);
  EXPECT_EQ(import.instances(4)[1]->symbolNumber, 3);
  EXPECT_EQ(import.instances(4)[2]->symbolNumber, 5);
  EXPECT_EQ(static_cast<const SolidFill&>(*import.glyphShape(5).fills[0]).color, kHalfBlue);
  EXPECT_EQ(import.clip(3)->useCount, 4u);
  EXPECT_EQ(import.converter.glyphSymbols().size(), 2u);
}

TEST(DefineText, GlyphsWithoutAFontAreSkipped) {
  // No font, then a font id that names no font: nothing is drawn.
  SwfWriter tags;
  tags.tag(kTagDefineText, test::defineTextBody(1, 20, Matrix{}, {{.glyphs = {{0, 10}}}, {.font = 77, .glyphs = {{0, 10}}}}));
  TextImport import(tags);
  ASSERT_TRUE(import.run()) << std::hex << import.error();
  EXPECT_TRUE(import.instances(2).empty());
  EXPECT_EQ(import.document.library.size(), 2u);
}

TEST(DefineText, BadInput) {
  // A text cut short, and a text whose glyphs would pass what the import
  // may build (the budget is nearly spent beforehand).
  SwfWriter cut;
  cut.u16(20).rect({}).matrix({}).u8(8).u8(8).u8(0x88).u16(1).u16(240).u8(200).u8(0);
  {
    TextImport import(SwfWriter().tag(kTagDefineText, cut));
    EXPECT_FALSE(import.run());
    EXPECT_NE(import.error(), kNoError);
  }
  {
    TextRecord many{.font = 1, .glyphs = std::vector<GlyphEntry>(255)};
    TextImport import(SwfWriter().tag(kTagDefineText, test::defineTextBody(1, 20, Matrix{}, {many}, 0, 0)));
    ASSERT_TRUE(import.converter.spendPlaybackBudget((uint64_t{1} << 22) - 100));
    EXPECT_FALSE(import.run());
    EXPECT_EQ(import.error(), kErrorOutOfLimit);
  }
}

}  // namespace
}  // namespace orvex
