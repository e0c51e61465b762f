// DefineText and DefineText2: texts that can be edited where every glyph
// has a character, else (and when the import keeps texts as shapes)
// graphic symbols placing one shared glyph symbol per glyph.
#include <gtest/gtest.h>

#include "model/fill.h"
#include "model/filter_list.h"
#include "model/font.h"
#include "model/text.h"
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

const ImportOptions kAsShapes{.staticTextAsShapes = true};

struct TextImport : test::Import {
  explicit TextImport(const SwfWriter& tags, const ImportOptions& options = {})
      : Import(SwfWriter(fontTag()).bytes(tags.data()).endTag(), options) {}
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
  TextImport import(tags, kAsShapes);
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

// A movie of font 1 (DefineFont2 with layout: em 1024, ascent 900, descent
// 200, every advance 1000) drawing "H" and "i", the text tags given, and
// the tags that follow.
test::Bytes movieWithLayoutFont(const SwfWriter& tags) {
  SwfWriter all;
  all.tag(kTagDefineFont2, test::defineFontBody({.id = 1, .codes = {u'H', u'i'}, .layout = true}));
  all.bytes(tags.data());
  return test::buildMovie(test::MovieHeader{}, all.endTag());
}

TEST(DefineText, CharactersBecomeRunsOfAStaticText) {
  // At height 400 a glyph advances 1000 * 400 / 1024 = 390.6 twips of its
  // own: advances of 391 add no spacing, 431 add 40. Line one: "Hi" in
  // red, then "i" and "iiH" in blue, apart by their spacing (the last
  // glyph of a line takes any). Line two: two records apart by a gap.
  const Matrix textMatrix{.scaleX = 0x20000, .scaleY = 0x20000, .translateX = 10};
  const std::vector<TextRecord> records = {
      {.font = 1, .height = 400, .color = kRed, .x = 100, .y = 350, .glyphs = {{0, 391}, {1, 391}}},
      {.color = kHalfBlue, .glyphs = {{1, 391}, {1, 431}, {1, 431}, {0, 0}}},
      {.x = 300, .y = 850, .glyphs = {{0, 391}}},
      {.x = 1000, .glyphs = {{0, 391}}},
  };
  test::Import import(movieWithLayoutFont(SwfWriter().tag(kTagDefineText2, test::defineTextBody(2, 9, textMatrix, records))));
  ASSERT_TRUE(import.run()) << std::hex << import.error();

  const auto* text = dynamic_cast<const Text*>(import.document.findSymbol(2));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->kind(), SymbolKind::StaticText);
  EXPECT_EQ(import.document.library.size(), 2u);  // no glyph graphics
  EXPECT_EQ(text->matrix, textMatrix);
  // The first baseline (350) is the font's ascent (351.6) below the top:
  // the box keeps the text's origin.
  EXPECT_EQ(text->bounds, (Rect{0, 4000, 0, 100}));
  EXPECT_TRUE(text->autoExpand);
  EXPECT_EQ(import.document.findSymbol(1)->useCount, 1u);

  struct Expected {
    std::u16string characters;
    Color color;
    int16_t letterSpacing;
    uint16_t leftMargin;
  };
  const Expected expected[] = {
      {u"Hi", kRed, 0, 100}, {u"i", kHalfBlue, 0, 100}, {u"iiH\r", kHalfBlue, 40, 100}, {u"H H", kHalfBlue, 0, 300}};
  ASSERT_EQ(text->runs.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const TextAttrs& a = text->runs[i]->attributes;
    EXPECT_EQ(text->runs[i]->text, expected[i].characters);
    EXPECT_EQ(a.color, expected[i].color);
    EXPECT_EQ(a.letterSpacing, expected[i].letterSpacing);
    EXPECT_EQ(a.leftMargin, expected[i].leftMargin);
    // Baselines 500 apart, lines (900 + 200) * 400 / 1024 = 429.7 high.
    EXPECT_EQ(a.leading, 70);
    EXPECT_EQ(a.face, u"Test");
    EXPECT_EQ(a.size, 400);
    EXPECT_FALSE(a.kerning);
  }
}

TEST(DefineText, GlyphGraphicsWhereACharacterIsMissing) {
  // Font 1 has the codes a, b, c; font 2 codes 0 and 13.
  struct Case {
    const char* what;
    TextRecord record;
    ImportOptions options;
  };
  const Case cases[] = {
      {"all characters known", {.font = 1, .glyphs = {{0, 10}, {1, 10}}}, {}},
      {"as shapes", {.font = 1, .glyphs = {{0, 10}, {1, 10}}}, kAsShapes},
      {"a glyph beyond the font", {.font = 1, .glyphs = {{0, 10}, {5, 10}}}, {}},
      {"a glyph without code", {.font = 2, .glyphs = {{0, 10}}}, {}},
      {"a control character", {.font = 2, .glyphs = {{1, 10}}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SwfWriter tags;
    tags.tag(kTagDefineFont2, test::defineFontBody({.id = 2, .codes = {0, 13}}));
    tags.tag(kTagDefineText, test::defineTextBody(1, 20, Matrix{}, {c.record}));
    TextImport import(tags, c.options);
    ASSERT_TRUE(import.run()) << std::hex << import.error();
    const Symbol* text = import.document.findSymbol(3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->kind(), &c == &cases[0] ? SymbolKind::StaticText : SymbolKind::Graphic);
  }
}

TEST(DefineText, PlacementsBeyondAMatrixGoThroughASymbol) {
  // A static text element carries a matrix only: a colour transform makes
  // a graphic symbol around the text, a name a movie clip; each is made
  // once per text.
  const ColorTransform faded{.alphaMultiplier = 128};
  auto place = [](uint16_t depth, const ColorTransform* cx, const char* name) {
    SwfWriter body;
    body.u8(static_cast<uint8_t>(0x02 | (cx ? 0x08 : 0) | (name ? 0x20 : 0))).u16(depth).u16(9);
    if (cx) body.cxform(*cx, true);
    if (name) body.string(name);
    return body;
  };
  SwfWriter tags;
  tags.tag(kTagDefineText, test::defineTextBody(1, 9, Matrix{}, {{.font = 1, .glyphs = {{0, 391}}}}));
  tags.tag(kTagPlaceObject2, place(1, nullptr, nullptr));
  tags.tag(kTagPlaceObject2, place(2, &faded, nullptr));
  tags.tag(kTagPlaceObject2, place(3, nullptr, "label"));
  tags.tag(kTagPlaceObject2, place(4, &faded, nullptr));
  tags.tag(kTagShowFrame, SwfWriter());
  test::Import import(movieWithLayoutFont(tags));
  ASSERT_TRUE(import.run()) << std::hex << import.error();

  std::vector<const Element*> elements;
  for (const Layer* layer : test::allLayers(import.scene()))
    for (const auto& clip : layer->clips())
      for (const auto& e : clip->elements) elements.push_back(e.get());
  ASSERT_EQ(elements.size(), 4u);
  const Element* plain = nullptr;
  const Element* named = nullptr;
  std::vector<const Element*> fadedOnes;
  for (const Element* e : elements) {
    if (!e->name.empty()) named = e;
    else if (!e->colorTransform.isIdentity()) fadedOnes.push_back(e);
    else plain = e;
  }
  ASSERT_TRUE(plain && named && fadedOnes.size() == 2);
  EXPECT_EQ(plain->symbolNumber, 2);
  EXPECT_EQ(fadedOnes[0]->symbolNumber, fadedOnes[1]->symbolNumber);
  const MovieClip* graphic = import.clip(fadedOnes[0]->symbolNumber);
  const MovieClip* movieClip = import.clip(named->symbolNumber);
  ASSERT_TRUE(graphic && movieClip);
  EXPECT_EQ(graphic->kind(), SymbolKind::Graphic);
  EXPECT_EQ(graphic->useCount, 2u);
  EXPECT_EQ(movieClip->kind(), SymbolKind::MovieClip);
  EXPECT_EQ(graphic->name, String::format(u"Symbol %05d", fadedOnes[0]->symbolNumber));
  for (const MovieClip* wrapper : {graphic, movieClip}) {
    const auto& inside = wrapper->timeline()->firstLayer()->clipAt(0)->elements;
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0]->symbolNumber, 2);
    EXPECT_TRUE(inside[0]->matrix.isIdentity());
  }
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
