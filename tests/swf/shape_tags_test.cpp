// DefineShape 1 to 4: graphic symbols, styles and records.
#include <gtest/gtest.h>

#include <functional>

#include "model/fill.h"
#include "model/shape.h"
#include "swf/tag_codes.h"
#include "tests/swf/import_helpers.h"

namespace orvex {
namespace {

using test::Bytes;
using test::Import;
using test::SwfWriter;

const Color kRed{255, 0, 0, 255};
const Color kGreen{0, 255, 0, 255};
const Color kBlue{0, 0, 255, 255};
// Alpha 128, so the RGB and RGBA cases below can tell the formats apart: a fill written with rgb()
// is expected back as opaque kBlue, and one written with rgba() as kHalfBlue.
const Color kHalfBlue{0, 0, 255, 128};
// Each scale and translation field has a different value, so a matrix read back with fields
// swapped or dropped fails the comparisons.
const Matrix kScaled{.scaleX = 0x20000, .scaleY = 0x8000, .translateX = 40, .translateY = -60};

// Indexed by shape version 1 to 4, so kCodes[version] is the tag for that version; entry 0 only
// keeps the indexes aligned and no case uses it.
constexpr uint16_t kCodes[] = {0, kTagDefineShape, kTagDefineShape2, kTagDefineShape3, kTagDefineShape4};

// A DefineShape body: id, bounds, (for version 4 edge bounds and flags),
// the style arrays, the index widths and the records as given.
SwfWriter shapeBody(uint8_t version, uint16_t id, const SwfWriter& styles, unsigned fillBits, unsigned lineBits,
                    const SwfWriter& records) {
  SwfWriter body;
  // Every shape in these tests gets these bounds, and the tests expect Shape::bounds to equal
  // them.
  body.u16(id).rect({-20, 400, -20, 400});
  // Only version 4 carries the edge bounds and the flags byte; the other versions go straight from
  // the bounds to the styles.
  if (version == 4) body.rect({0, 380, 0, 380}).u8(0x04);
  // The two 4-bit widths share one byte. The records that follow must use these widths for their
  // first style indexes.
  body.bytes(styles.data()).bits(fillBits, 4).bits(lineBits, 4).bytes(records.data());
  return body;
}

// Runs a movie holding `tags`; the bitmap symbol that library number 1
// stands for is a test symbol whose use count can be read (character 5).
struct ShapeImport : Import {
  explicit ShapeImport(const SwfWriter& tags, bool withBitmap = false) : Import(movieWith(tags, withBitmap)) {
    // Added after the base Import is built but before any test calls run(), so the conversion
    // finds the bitmap symbol under number 1.
    if (withBitmap) document.addSymbol(1, std::make_unique<Symbol>(SymbolKind::Bitmap, u"bitmap"));
  }
  static Bytes movieWith(const SwfWriter& tags, bool withBitmap) {
    SwfWriter all;
    // DefineBinaryData takes number 1 for character 5; the library keeps
    // the test's bitmap symbol under that number.
    if (withBitmap) all.tag(kTagDefineBinaryData, SwfWriter().u16(5).u32(0));
    // The tags come after the optional DefineBinaryData, so its character takes library number 1
    // before any shape does.
    all.bytes(tags.data()).endTag();
    return test::buildMovie(test::MovieHeader{}, all);
  }
  // The shape on layer `layer` (0: top) of the graphic symbol `number`.
  const Shape& shape(LibraryNumber number, size_t layer = 0) const {
    // Uses at(), so asking for a layer the symbol lacks throws instead of reading past the list.
    const std::vector<const Layer*> layers = test::allLayers(*clip(number)->timeline());
    return *layers.at(layer)->clipAt(0)->shape;
  }
};

TEST(DefineShape, GraphicSymbolWithRecords) {
  SwfWriter styles;
  // Count 1, type 0x00 (solid), then RGB because a version 1 shape has no alpha.
  styles.u8(1).u8(0x00).rgb(kRed);   // fill 1
  styles.u8(1).u16(40).rgb(kBlue);   // line 1
  SwfWriter records;
  // The trailing 1, 1 are the fill and line index widths, and they match the widths passed to
  // shapeBody below.
  records.styleChange({.moveTo = Point{100, -100}, .fill1 = 1, .line = 1}, 1, 1)
      .straightEdge(200, 0)      // horizontal
      .straightEdge(0, 100)      // vertical
      .straightEdge(-100, -50)   // general
      .curvedEdge(0, 100, -100, 0)
      .styleChange({.moveTo = Point{0, 0}, .fill0 = 0, .fill1 = 0}, 1, 1)
      .endShape();
  // Character id 77 is used to show that the library number is assigned in order rather than
  // copied from the id.
  ShapeImport import(SwfWriter().tag(kTagDefineShape, shapeBody(1, 77, styles, 1, 1, records)));
  ASSERT_TRUE(import.run());

  // Character 77 maps to library number 1, the first number given out in this movie.
  EXPECT_EQ(import.converter.lookupCharacter(77), 1);
  MovieClip* symbol = import.clip(1);
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->kind(), SymbolKind::Graphic);
  EXPECT_EQ(symbol->name, u"Symbol 00001");
  const auto layers = test::allLayers(*symbol->timeline());
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_EQ(layers[0]->name, u"Layer 1");
  EXPECT_EQ(test::spans(*layers[0]), (std::vector<std::pair<int, int>>{{0, 1}}));

  const Shape& shape = import.shape(1);
  EXPECT_EQ(shape.bounds, (Rect{-20, 400, -20, 400}));
  ASSERT_EQ(shape.fills.size(), 1u);
  auto* fill = dynamic_cast<SolidFill*>(shape.fills[0].get());
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->color, kRed);
  ASSERT_EQ(shape.strokes.size(), 1u);
  EXPECT_EQ(shape.strokes[0]->width, 40);
  EXPECT_EQ(shape.strokes[0]->color, kBlue);
  using R = ShapeRecord;
  // Arguments after the flags are move x, move y, fill0, fill1 and line. The horizontal, vertical
  // and general edges come back alike as straightEdge(dx, dy).
  const std::vector<ShapeRecord> expected = {
      R::styleChange(R::kMoveTo | R::kFillStyle1 | R::kLineStyle, 100, -100, 0, 1, 1),
      R::straightEdge(200, 0),
      R::straightEdge(0, 100),
      R::straightEdge(-100, -50),
      R::curvedEdge(0, 100, -100, 0),
      R::styleChange(R::kMoveTo | R::kFillStyle0 | R::kFillStyle1, 0, 0, 0, 0, 0),
  };
  EXPECT_EQ(shape.records, expected);
}

struct FillCase {
  const char* name;
  uint8_t version;
  SwfWriter style;  // one FILLSTYLE
  std::function<void(const Fill&)> check;
};

TEST(DefineShape, FillStyles) {
  auto gradient = [](uint8_t type, bool alpha) {
    SwfWriter w;
    // Type, matrix, then one byte holding spread mode 2, interpolation mode 1 and the entry count
    // 3.
    w.u8(type).matrix(kScaled).bits(2, 2).bits(1, 2).bits(3, 4);
    // The ratios are written out of order (200, 0, 128). entries() expects them sorted as 0, 128,
    // 200, so the importer must order gradient entries by ratio.
    for (auto [ratio, color] : {std::pair{200, kRed}, {0, kGreen}, {128, kHalfBlue}}) {
      w.u8(static_cast<uint8_t>(ratio));
      alpha ? w.rgba(color) : w.rgb(color);
    }
    return w;
  };
  // Layout is the type byte, the bitmap's character id, then the matrix.
  auto bitmap = [](uint8_t type, uint16_t id) { return std::move(SwfWriter().u8(type).u16(id).matrix(kScaled)); };
  auto solid = [](const Color& color) {
    return [color](const Fill& f) {
      ASSERT_EQ(f.kind, Fill::kSolid);
      EXPECT_EQ(static_cast<const SolidFill&>(f).color, color);
    };
  };
  // `third` differs by case: kBlue when the gradient was written as RGB (the alpha is not stored),
  // kHalfBlue when written as RGBA.
  auto entries = [](const Fill& f, const Color& third) {
    const auto& g = static_cast<const GradientFill&>(f);
    EXPECT_EQ(g.matrix, kScaled);
    EXPECT_EQ(g.spreadMode, 2);
    EXPECT_EQ(g.interpolationMode, 1);
    EXPECT_EQ(g.entries, (std::vector<GradientEntry>{{0, kGreen}, {128, third}, {200, kRed}}));
  };

  // Each case is converted on its own, always with the bitmap symbol present, so character 5
  // resolves to library number 1.
  FillCase cases[] = {
      {"solid RGB", 1, std::move(SwfWriter().u8(0x00).rgb(kHalfBlue)), solid(kBlue)},
      {"solid RGBA", 3, std::move(SwfWriter().u8(0x00).rgba(kHalfBlue)), solid(kHalfBlue)},
      {"linear gradient, RGB", 2, gradient(0x10, false),
       [&](const Fill& f) {
         ASSERT_EQ(f.kind, Fill::kLinearGradient);
         entries(f, kBlue);
       }},
      {"radial gradient, RGBA", 3, gradient(0x12, true),
       [&](const Fill& f) {
         ASSERT_EQ(f.kind, Fill::kRadialGradient);
         entries(f, kHalfBlue);
       }},
      {"focal gradient", 4, std::move(gradient(0x13, true).s16(-128)),
       [&](const Fill& f) {
         ASSERT_EQ(f.kind, Fill::kFocalRadialGradient);
         entries(f, kHalfBlue);
         // The s16(-128) appended after the entries must come back unchanged as focalPoint.
         EXPECT_EQ(static_cast<const GradientFill&>(f).focalPoint, -128);
       }},
      {"clipped bitmap", 3, bitmap(0x41, 5),
       [](const Fill& f) {
         ASSERT_EQ(f.kind, Fill::kClippedBitmap);
         EXPECT_EQ(static_cast<const BitmapFill&>(f).bitmap, 1);
         EXPECT_EQ(static_cast<const BitmapFill&>(f).matrix, kScaled);
       }},
      {"undefined bitmap", 1, bitmap(0x42, 9),
       [](const Fill& f) {
         ASSERT_EQ(f.kind, Fill::kNonSmoothedRepeatingBitmap);
         // Character 9 is undefined: the fill keeps its bitmap kind but refers to kNoSymbol.
         EXPECT_EQ(static_cast<const BitmapFill&>(f).bitmap, kNoSymbol);
       }},
      {"no bitmap", 2, bitmap(0x40, 0xFFFF), solid(kRed)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SwfWriter styles;
    // One fill style and then a zero line-style count.
    styles.u8(1).bytes(c.style.data()).u8(0);
    ShapeImport import(SwfWriter().tag(kCodes[c.version], shapeBody(c.version, 1, styles, 0, 0, SwfWriter().endShape())),
                       true);
    ASSERT_TRUE(import.run());
    // Number 2, because the bitmap's DefineBinaryData already holds number 1.
    const Shape& shape = import.shape(2);
    ASSERT_EQ(shape.fills.size(), 1u);
    c.check(*shape.fills[0]);
  }
}

TEST(DefineShape, LineStyles) {
  const Matrix gradientMatrix{.translateX = 5};
  SwfWriter styles;
  // Zero fills and two line styles, so shapeBody below is given a line index width of 2.
  styles.u8(0).u8(2);
  // LINESTYLE2: square start cap, miter join, has fill, no horizontal
  // scale, pixel hinting, no close, no end cap; miter limit 1.5; a
  // gradient fill.
  styles.u16(60).bits(2, 2).bits(2, 2).bits(1, 1).bits(1, 1).bits(0, 1).bits(1, 1).bits(0, 5).bits(1, 1).bits(1, 2);
  // The miter limit is present because the join is miter. Next comes a linear gradient fill whose
  // byte u8(1) packs spread and interpolation modes of 0 with one entry (ratio 0, red).
  styles.u16(0x0180).u8(0x10).matrix(gradientMatrix).u8(1).u8(0).rgba(kRed);
  // Round cap, bevel join, no fill: a colour follows and no miter limit.
  styles.u16(20).bits(0, 2).bits(1, 2).bits(0, 8).bits(0, 4).rgba(kHalfBlue);
  ShapeImport import(SwfWriter()
                         .tag(kTagDefineShape4, shapeBody(4, 1, styles, 0, 2, SwfWriter().endShape()))
                         .tag(kTagDefineShape3, shapeBody(3, 2, SwfWriter().u8(0).u8(1).u16(7).rgba(kHalfBlue), 0, 1,
                                                          SwfWriter().endShape())));
  ASSERT_TRUE(import.run());

  const Shape& shape = import.shape(1);
  ASSERT_EQ(shape.strokes.size(), 2u);
  const Stroke& a = *shape.strokes[0];
  EXPECT_EQ(a.width, 60);
  EXPECT_EQ(a.startCap, Stroke::kSquareCap);
  EXPECT_EQ(a.join, Stroke::kMiterJoin);
  // The miter limit is kept as the raw 16-bit value read, not converted.
  EXPECT_EQ(a.miterLimit, 0x0180);
  // The no-horizontal-scale bit was set and the no-vertical-scale bit clear, so only vertical
  // scaling stays on.
  EXPECT_FALSE(a.scaleHorizontally);
  EXPECT_TRUE(a.scaleVertically);
  EXPECT_TRUE(a.pixelHinting);
  EXPECT_FALSE(a.closed);
  EXPECT_EQ(a.endCap, Stroke::kNoCap);
  ASSERT_NE(a.fill, nullptr);
  ASSERT_EQ(a.fill->kind, Fill::kLinearGradient);
  EXPECT_EQ(static_cast<const GradientFill&>(*a.fill).matrix, gradientMatrix);
  EXPECT_EQ(static_cast<const GradientFill&>(*a.fill).entries, (std::vector<GradientEntry>{{0, kRed}}));

  const Stroke& b = *shape.strokes[1];
  EXPECT_EQ(b.width, 20);
  EXPECT_EQ(b.join, Stroke::kBevelJoin);
  // Zero because a bevel join carries no miter limit.
  EXPECT_EQ(b.miterLimit, 0);
  EXPECT_EQ(b.fill, nullptr);
  EXPECT_EQ(b.color, kHalfBlue);
  EXPECT_TRUE(b.closed);

  const Shape& v3 = import.shape(2);
  ASSERT_EQ(v3.strokes.size(), 1u);
  EXPECT_EQ(v3.strokes[0]->width, 7);
  EXPECT_EQ(v3.strokes[0]->color, kHalfBlue);
}

TEST(DefineShape, BitmapFillsCountTheirUses) {
  SwfWriter styles;
  // Two bitmap fills, types 0x40 and 0x43, both on character 5.
  styles.u8(2).u8(0x40).u16(5).matrix({}).u8(0x43).u16(5).matrix({});
  // A LINESTYLE2 whose only set flag is has-fill, so a clipped bitmap fill on character 5 follows:
  // a third use.
  styles.u8(1).u16(20).bits(0, 4).bits(1, 1).bits(0, 11).u8(0x41).u16(5).matrix({});  // a bitmap on a stroke
  SwfWriter tags;
  tags.tag(kTagDefineShape4, shapeBody(4, 1, styles, 2, 1, SwfWriter().endShape()));
  // A second shape whose bitmap fill names character 0xFFFF; the expected count of 3 shows it adds
  // no use.
  tags.tag(kTagDefineShape, shapeBody(1, 2, SwfWriter().u8(1).u8(0x40).u16(0xFFFF).matrix({}).u8(0), 1, 0,
                                      SwfWriter().endShape()));
  ShapeImport import(tags, true);
  ASSERT_TRUE(import.run());
  // Library number 1 is the bitmap symbol that character 5 maps to; it is referenced by two fills
  // and one stroke.
  EXPECT_EQ(import.document.findSymbol(1)->useCount, 3u);
  // Number 2 is the DefineShape4 shape, since the bitmap holds number 1.
  const Shape& shape = import.shape(2);
  ASSERT_NE(shape.strokes.at(0)->fill, nullptr);
  EXPECT_EQ(shape.strokes[0]->fill->kind, Fill::kClippedBitmap);
}

struct CountCase {
  const char* name;
  uint8_t version;
  SwfWriter counts;  // the fill count as written
  size_t fills;
};

TEST(DefineShape, StyleCounts) {
  // The three cases show the count rule differs by version: only DefineShape2 treats 0xFF as an
  // escape to a 16-bit count.
  CountCase cases[] = {
      {"DefineShape: 0xFF is a count", 1, std::move(SwfWriter().u8(0xFF)), 255},
      {"DefineShape2: 0xFF then 16 bits", 2, std::move(SwfWriter().u8(0xFF).u16(300)), 300},
      {"DefineShape3: plain byte", 3, std::move(SwfWriter().u8(3)), 3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SwfWriter styles;
    styles.bytes(c.counts.data());
    for (size_t i = 0; i < c.fills; ++i) {
      styles.u8(0x00).rgb(kGreen);
      // From version 3 the colour is RGBA, so the RGB bytes get an alpha byte of 255.
      if (c.version >= 3) styles.u8(255);
    }
    styles.u8(0);
    // The same count rule holds in the arrays after a new-styles record.
    SwfWriter records;
    // Both new-styles index widths are 0, matching the zero widths given to shapeBody.
    records.styleChange({.newStyles = true}, 0, 0).bytes(styles.data()).bits(0, 4).bits(0, 4).endShape();
    ShapeImport import(SwfWriter().tag(kCodes[c.version], shapeBody(c.version, 1, styles, 0, 0, records)));
    ASSERT_TRUE(import.run());
    // The new-styles record starts a second layer on top (index 0), and the tag's own styles stay
    // on layer 1.
    EXPECT_EQ(import.shape(1, 0).fills.size(), c.fills);
    EXPECT_EQ(import.shape(1, 1).fills.size(), c.fills);
  }
}

TEST(DefineShape, NewStylesStartLayersOnTop) {
  SwfWriter records;
  // Index widths are 1 for fills and 0 for lines, as in the shapeBody call below.
  records.styleChange({.moveTo = Point{0, 0}, .fill0 = 1}, 1, 0).straightEdge(100, 0);
  // New styles: one green fill; the record's own index uses the old width.
  records.styleChange({.moveTo = Point{5, 5}, .fill0 = 1, .newStyles = true}, 1, 0)
      .u8(1).u8(0x00).rgb(kGreen).u8(0).bits(2, 4).bits(0, 4);
  // This edge follows the new styles, so it belongs to the second layer.
  records.straightEdge(0, 100);
  // New styles again: no fill, one line, indexes 1 bit wide from here on.
  records.styleChange({.line = 0, .newStyles = true}, 2, 0).u8(0).u8(1).u16(20).rgb(kBlue).bits(0, 4).bits(1, 4);
  records.styleChange({.line = 1}, 0, 1).straightEdge(-100, -100).endShape();
  // DefineShape2 styles are RGB; the initial arrays hold one red fill and no lines, with widths 1
  // and 0.
  ShapeImport import(SwfWriter().tag(kTagDefineShape2, shapeBody(2, 1, SwfWriter().u8(1).u8(0x00).rgb(kRed).u8(0), 1,
                                                                  0, records)));
  ASSERT_TRUE(import.run());

  const auto layers = test::allLayers(*import.clip(1)->timeline());
  ASSERT_EQ(layers.size(), 3u);
  // Layers are named in the order they are made, and each newer one goes on top.
  EXPECT_EQ(layers[0]->name, u"Layer 3");
  EXPECT_EQ(layers[1]->name, u"Layer 2");
  EXPECT_EQ(layers[2]->name, u"Layer 1");
  using R = ShapeRecord;
  const Shape& first = import.shape(1, 2);
  EXPECT_EQ(first.fills.size(), 1u);
  EXPECT_EQ(first.records, (std::vector<R>{R::styleChange(R::kMoveTo | R::kFillStyle0, 0, 0, 1, 0, 0),
                                           R::straightEdge(100, 0)}));
  const Shape& second = import.shape(1, 1);
  ASSERT_EQ(second.fills.size(), 1u);
  EXPECT_EQ(static_cast<const SolidFill&>(*second.fills[0]).color, kGreen);
  EXPECT_EQ(second.records, (std::vector<R>{R::styleChange(R::kMoveTo | R::kFillStyle0, 5, 5, 1, 0, 0),
                                            R::straightEdge(0, 100)}));
  const Shape& third = import.shape(1, 0);
  EXPECT_TRUE(third.fills.empty());
  ASSERT_EQ(third.strokes.size(), 1u);
  // The new-styles record itself opens the new layer, as a line style change to 0, without its
  // new-styles flag.
  EXPECT_EQ(third.records, (std::vector<R>{R::styleChange(R::kLineStyle, 0, 0, 0, 0, 0),
                                           R::styleChange(R::kLineStyle, 0, 0, 0, 0, 1),
                                           R::straightEdge(-100, -100)}));
  // Every layer's shape keeps the bounds of the one tag.
  for (const Layer* layer : layers) EXPECT_EQ(layer->clipAt(0)->shape->bounds, (Rect{-20, 400, -20, 400}));
}

struct BadShapeCase {
  const char* name;
  SwfWriter body;  // of a DefineShape3
  ErrorCode error;
  bool symbol;  // whether the symbol was entered
};

TEST(DefineShape, BadInput) {
  const SwfWriter oneFill = std::move(SwfWriter().u8(1).u8(0x00).rgba(kRed).u8(0));
  // Every case here uses 4-bit fill and line index widths.
  auto body = [&](const SwfWriter& styles, const SwfWriter& records) { return shapeBody(3, 1, styles, 4, 4, records); };
  // Records that stop in the middle of an edge at the end of the tag.
  SwfWriter cut;
  cut.styleChange({.moveTo = Point{0, 0}, .fill0 = 1}).straightEdge(1000, 1000);
  Bytes cutBytes = cut.data();
  // Dropping the last byte leaves the straight edge incomplete at the end of the tag.
  cutBytes.pop_back();

  BadShapeCase cases[] = {
      {"records run past the tag", body(oneFill, SwfWriter().bytes(cutBytes)), kErrorOutOfLimit, true},
      // 17 + 15 bits: the records fill their last byte, no padding could
      // pass for an end record.
      {"no end record", body(oneFill, SwfWriter().styleChange({.moveTo = Point{0, 0}, .fill0 = 1}).straightEdge(0, 40)),
       kErrorOutOfLimit, true},
      {"unknown fill type", body(SwfWriter().u8(1).u8(0x20).u8(0), SwfWriter().endShape()), kErrorBadFormat, true},
      {"unknown fill type after new styles",
       body(oneFill, SwfWriter().styleChange({.newStyles = true}).u8(1).u8(0x31).u8(0).bits(0, 8).endShape()),
       kErrorBadFormat, true},
      {"styles cut off", std::move(SwfWriter().u16(1).rect({0, 10, 0, 10}).u8(3).u8(0x00)), kErrorBadFormat, true},
      {"bounds cut off", std::move(SwfWriter().u16(1).u8(0xFF)), kErrorOutOfLimit, false},
      {"only the id", std::move(SwfWriter().u16(1)), kErrorOutOfLimit, false},
      // Indexes beyond the style lists are kept as they are.
      {"style indexes beyond the lists",
       body(oneFill, SwfWriter().styleChange({.fill0 = 15, .fill1 = 9, .line = 12}).straightEdge(1, 1).endShape()),
       kNoError, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeImport import(SwfWriter().tag(kTagDefineShape3, c.body));
    // run() succeeds only for the case that expects kNoError.
    EXPECT_EQ(import.run(), c.error == kNoError);
    EXPECT_EQ(import.error(), c.error);
    EXPECT_EQ(import.clip(1) != nullptr, c.symbol);
  }

  // cases[7] is the last case, "style indexes beyond the lists"; this depends on the order of the
  // array above.
  ShapeImport beyond(SwfWriter().tag(kTagDefineShape3, cases[7].body));
  ASSERT_TRUE(beyond.run());
  const ShapeRecord& record = beyond.shape(1).records.at(0);
  EXPECT_EQ(record.fillStyle0, 15);
  EXPECT_EQ(record.fillStyle1, 9);
  EXPECT_EQ(record.lineStyle, 12);
}

}  // namespace
}  // namespace orvex
