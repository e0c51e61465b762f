// DefineMorphShape and DefineMorphShape2: morph pairs with parallel styles
// and end edges that take the start edges' style changes.
#include <gtest/gtest.h>

#include "geometry/morph_interpolation.h"
#include "model/fill.h"
#include "swf/tag_codes.h"
#include "tests/swf/import_helpers.h"

namespace orvex {
namespace {

using test::Bytes;
using test::Import;
using test::SwfWriter;
using R = ShapeRecord;

const Color kRed{255, 0, 0, 255};
const Color kBlue{0, 0, 255, 255};
// kClear is fully transparent, so a morph towards it also moves alpha.
const Color kClear{10, 20, 30, 0};
const Matrix kStartMatrix{.translateX = 100};
// 0x20000 is a scale of 2.0 in 16.16 fixed point.
const Matrix kEndMatrix{.scaleX = 0x20000, .scaleY = 0x20000, .translateX = -100};

// A DefineMorphShape body. `offset` overrides the Offset field when not
// negative; otherwise it points at the end edges.
SwfWriter morphBody(uint8_t version, const SwfWriter& styles, const SwfWriter& startEdges, const SwfWriter& endEdges,
                    int64_t offset = -1) {
  SwfWriter body;
  body.u16(1).rect({0, 100, 0, 100}).rect({0, 200, 0, 200});
  // Version 2 adds the start and end edge bounds and a flags byte.
  if (version == 2) body.rect({5, 95, 5, 95}).rect({5, 195, 5, 195}).u8(0x01);
  // The Offset counts from just after itself, so styles plus start edges lands on the first byte
  // of the end edges.
  body.u32(static_cast<uint32_t>(offset >= 0 ? offset : static_cast<int64_t>(styles.size() + startEdges.size())));
  body.bytes(styles.data()).bytes(startEdges.data()).bytes(endEdges.data());
  return body;
}

// The leading byte holds the fill and line index widths. The defaults, 2 and 1, allow fill indices
// up to 3 and line indices up to 1.
SwfWriter edges(const std::vector<R>& records, unsigned fillBits = 2, unsigned lineBits = 1) {
  SwfWriter w;
  w.bits(fillBits, 4).bits(lineBits, 4);
  for (const R& r : records) {
    // Records that are neither curved nor straight edges are written as style changes, with -1 for
    // each field their kind flags leave unset.
    if (r.isCurvedEdge())
      w.curvedEdge(r.x, r.y, r.anchorDx, r.anchorDy);
    else if (r.isEdge())
      w.straightEdge(r.x, r.y);
    else
      w.styleChange({.moveTo = r.kind & R::kMoveTo ? std::optional<Point>(Point{r.x, r.y}) : std::nullopt,
                     .fill0 = r.kind & R::kFillStyle0 ? r.fillStyle0 : -1,
                     .fill1 = r.kind & R::kFillStyle1 ? r.fillStyle1 : -1,
                     .line = r.kind & R::kLineStyle ? r.lineStyle : -1},
                    fillBits, lineBits);
  }
  // Appends the end-of-shape record after the given records.
  return std::move(w.endShape());
}

// A move-to that sets no fill or line style.
R moveTo(int32_t x, int32_t y) { return R::styleChange(R::kMoveTo, x, y, 0, 0, 0); }

struct MorphImport : Import {
  explicit MorphImport(const SwfWriter& tags) : Import(movieWith(tags)) {
    // The bitmap symbol takes library number 1 before the import runs, so a fill naming character
    // 5 resolves to it.
    document.addSymbol(1, std::make_unique<Symbol>(SymbolKind::Bitmap, u"bitmap"));
  }
  // Character 5 takes library number 1, where the test's bitmap symbol is.
  static Bytes movieWith(const SwfWriter& tags) {
    SwfWriter all;
    all.tag(kTagDefineBinaryData, SwfWriter().u16(5).u32(0)).bytes(tags.data()).endTag();
    return test::buildMovie(test::MovieHeader{}, all);
  }
  // The morph defined after the bitmap: number 2.
  const MorphPair& morph() const { return *converter.findMorph(2); }
};

TEST(DefineMorphShape, StylesInPairs) {
  SwfWriter styles;
  // Four morph fill styles, each giving its start values and then its end values.
  styles.u8(4);
  styles.u8(0x00).rgba(kRed).rgba(kClear);
  styles.u8(0x10).matrix(kStartMatrix).matrix(kEndMatrix).u8(2);
  // Each gradient entry is start ratio, start colour, end ratio, end colour. The entries are
  // written as (255 blue to 200 red) and then (0 red to 10 blue), and both sides come back sorted
  // by ratio.
  styles.u8(255).rgba(kBlue).u8(200).rgba(kRed).u8(0).rgba(kRed).u8(10).rgba(kBlue);
  styles.u8(0x41).u16(5).matrix(kStartMatrix).matrix(kEndMatrix);  // a defined bitmap
  // Character 9 is undefined, so this fill becomes opaque red, as checked below.
  styles.u8(0x40).u16(9).matrix({}).matrix({});                    // an undefined one
  // One morph line style: widths 20 and 60, colours red and blue.
  styles.u8(1).u16(20).u16(60).rgba(kRed).rgba(kBlue);
  MorphImport import(SwfWriter().tag(kTagDefineMorphShape, morphBody(1, styles, edges({}), edges({}))));
  ASSERT_TRUE(import.run());

  // Character 1 gets library number 2, after the binary data's 1.
  EXPECT_EQ(import.converter.lookupCharacter(1), 2);
  EXPECT_EQ(import.document.findSymbol(2), nullptr);  // a morph is no library symbol
  const MorphPair& morph = import.morph();
  EXPECT_EQ(morph.start->bounds, (Rect{0, 100, 0, 100}));
  EXPECT_EQ(morph.end->bounds, (Rect{0, 200, 0, 200}));
  ASSERT_EQ(morph.start->fills.size(), 4u);
  ASSERT_EQ(morph.end->fills.size(), 4u);
  EXPECT_EQ(static_cast<const SolidFill&>(*morph.start->fills[0]).color, kRed);
  EXPECT_EQ(static_cast<const SolidFill&>(*morph.end->fills[0]).color, kClear);

  const auto& ga = static_cast<const GradientFill&>(*morph.start->fills[1]);
  const auto& gb = static_cast<const GradientFill&>(*morph.end->fills[1]);
  EXPECT_EQ(ga.kind, Fill::kLinearGradient);
  EXPECT_EQ(ga.matrix, kStartMatrix);
  EXPECT_EQ(gb.matrix, kEndMatrix);
  EXPECT_EQ(ga.entries, (std::vector<GradientEntry>{{0, kRed}, {255, kBlue}}));
  EXPECT_EQ(gb.entries, (std::vector<GradientEntry>{{10, kBlue}, {200, kRed}}));

  const auto& ba = static_cast<const BitmapFill&>(*morph.start->fills[2]);
  const auto& bb = static_cast<const BitmapFill&>(*morph.end->fills[2]);
  EXPECT_EQ(ba.kind, Fill::kClippedBitmap);
  EXPECT_EQ(ba.bitmap, 1);
  EXPECT_EQ(bb.bitmap, 1);
  EXPECT_EQ(ba.matrix, kStartMatrix);
  EXPECT_EQ(bb.matrix, kEndMatrix);
  EXPECT_EQ(import.document.findSymbol(1)->useCount, 1u);  // counted once for the pair

  EXPECT_EQ(morph.start->fills[3]->kind, Fill::kSolid);  // undefined bitmap: opaque red
  EXPECT_EQ(static_cast<const SolidFill&>(*morph.end->fills[3]).color, kRed);

  ASSERT_EQ(morph.start->strokes.size(), 1u);
  ASSERT_EQ(morph.end->strokes.size(), 1u);
  EXPECT_EQ(morph.start->strokes[0]->width, 20);
  EXPECT_EQ(morph.end->strokes[0]->width, 60);
  EXPECT_EQ(morph.start->strokes[0]->color, kRed);
  EXPECT_EQ(morph.end->strokes[0]->color, kBlue);
}

TEST(DefineMorphShape, StylesPartOfTheWay) {
  SwfWriter styles;
  styles.u8(3);
  styles.u8(0x00).rgba(kRed).rgba(kClear);
  styles.u8(0x10).matrix(kStartMatrix).matrix(kEndMatrix).u8(2);
  // Entries: ratio 0 red to ratio 10 blue, and ratio 255 blue to ratio 200 red.
  styles.u8(0).rgba(kRed).u8(10).rgba(kBlue).u8(255).rgba(kBlue).u8(200).rgba(kRed);
  styles.u8(0x41).u16(5).matrix(kStartMatrix).matrix(kEndMatrix);
  styles.u8(1).u16(20).u16(60).rgba(kRed).rgba(kBlue);
  MorphImport import(SwfWriter().tag(kTagDefineMorphShape, morphBody(1, styles, edges({}), edges({}))));
  ASSERT_TRUE(import.run());

  // A fifth of the way: 13107 / 65535.
  const std::unique_ptr<Shape> shape = interpolateMorph(import.morph(), 13107);
  // A fifth of the way from red {255, 0, 0, 255} to kClear {10, 20, 30, 0}: 255 - 245 / 5 = 206,
  // 20 / 5 = 4, 30 / 5 = 6, 255 - 255 / 5 = 204.
  EXPECT_EQ(static_cast<const SolidFill&>(*shape->fills.at(0)).color, (Color{206, 4, 6, 204}));
  // Scale 1.0 to 2.0 gives 65536 + 65536 / 5 = 78643; translateX 100 to -100 gives 100 - 200 / 5 =
  // 60.
  const Matrix fifth{.scaleX = 78643, .scaleY = 78643, .translateX = 60};
  const auto& gradient = static_cast<const GradientFill&>(*shape->fills.at(1));
  EXPECT_EQ(gradient.matrix, fifth);
  // Ratios 0 to 10 give 2, and 255 to 200 give 244; red to blue a fifth of the way is {204, 0,
  // 51}.
  EXPECT_EQ(gradient.entries, (std::vector<GradientEntry>{{2, {204, 0, 51, 255}}, {244, {51, 0, 204, 255}}}));
  EXPECT_EQ(static_cast<const BitmapFill&>(*shape->fills.at(2)).matrix, fifth);
  // Widths 20 to 60: 20 + 40 / 5 = 28.
  EXPECT_EQ(shape->strokes.at(0)->width, 28);
  EXPECT_EQ(shape->strokes.at(0)->color, (Color{204, 0, 51, 255}));
  // The maxima 100 to 200 give 120 on both axes.
  EXPECT_EQ(shape->bounds, (Rect{0, 120, 0, 120}));
}

TEST(PlacedShape, MatricesWidthsAndColours) {
  Shape shape(Rect{0, 100, 0, 50});
  auto gradient = std::make_unique<GradientFill>(Fill::kRadialGradient, Matrix{.scaleX = 0x8000, .scaleY = 0x8000,
                                                                                .translateX = 10, .translateY = 20});
  gradient->addEntry(0, kRed);
  shape.addFill(std::move(gradient));
  shape.addFill(std::make_unique<BitmapFill>(Fill::kClippedBitmap, 1, Matrix{.translateX = 10}));
  // Three strokes of width 20: scaled both ways, neither way, and horizontally only.
  for (const auto& [horizontally, vertically] : {std::pair{true, true}, {false, false}, {true, false}}) {
    auto stroke = std::make_unique<Stroke>(20, kBlue);
    stroke->scaleHorizontally = horizontally;
    stroke->scaleVertically = vertically;
    shape.addStroke(std::move(stroke));
  }
  shape.addRecord(R::styleChange(R::kMoveTo | R::kFillStyle0, 10, 0, 1, 0, 0));
  shape.addRecord(R::straightEdge(0, 20));
  shape.addRecord(R::curvedEdge(10, 0, 0, 10));

  // A quarter turn (x, y to -y, x), twice the size, moved by (100, 50);
  // half the red.
  const Matrix turn{.scaleX = 0, .scaleY = 0, .rotateSkew0 = 0x20000, .rotateSkew1 = -0x20000, .translateX = 100,
                    .translateY = 50};
  // Transforms the shape in place: points map (x, y) to (-2y + 100, 2x + 50), and fill colours
  // take the colour transform.
  placeShape(shape, turn, ColorTransform{.redMultiplier = 128});
  // The move-to (10, 0) becomes (100, 70). Edge deltas are only turned and doubled, so (0, 20)
  // becomes (-40, 0).
  EXPECT_EQ(shape.records, (std::vector<R>{R::styleChange(R::kMoveTo | R::kFillStyle0, 100, 70, 1, 0, 0),
                                           R::straightEdge(-40, 0), R::curvedEdge(0, 20, -20, 0)}));
  // Rect fields are x min, x max, y min, y max: x 0..100 and y 0..50 map to x 0..100 and y
  // 50..250.
  EXPECT_EQ(shape.bounds, (Rect{0, 100, 50, 250}));
  const auto& g = static_cast<const GradientFill&>(*shape.fills[0]);
  // The gradient matrix is composed with the turn: its 0.5 scale becomes rotate-skew 1.0, and its
  // (10, 20) offset maps to (-40 + 100, 20 + 50) = (60, 70).
  EXPECT_EQ(g.matrix, (Matrix{.scaleX = 0, .scaleY = 0, .rotateSkew0 = 0x10000, .rotateSkew1 = -0x10000,
                              .translateX = 60, .translateY = 70}));
  // redMultiplier 128 is half in 8.8 fixed point: 255 * 128 / 256 = 127.5, stored as 127.
  EXPECT_EQ(g.entries.at(0).color, (Color{127, 0, 0, 255}));
  EXPECT_EQ(static_cast<const BitmapFill&>(*shape.fills[1]).matrix,
            (Matrix{.scaleX = 0, .scaleY = 0, .rotateSkew0 = 0x20000, .rotateSkew1 = -0x20000, .translateX = 100,
                    .translateY = 70}));
  // A stroke grows with the scale in the directions it scales in.
  EXPECT_EQ(shape.strokes[0]->width, 40);
  // This stroke scales in neither direction, so its width stays 20.
  EXPECT_EQ(shape.strokes[1]->width, 20);
  EXPECT_EQ(shape.strokes[2]->width, 40);
  EXPECT_EQ(shape.strokes[0]->color, kBlue);
}

TEST(DefineMorphShape, Version2Styles) {
  SwfWriter styles;
  // A focal gradient whose count byte also holds spread and interpolation
  // modes (pad 1, linear RGB 1, two entries), with a focal point each.
  styles.u8(1).u8(0x13).matrix({}).matrix({}).u8(0x52);
  // Entries: ratio 0 red to ratio 0 blue, then ratio 255 blue to ratio 255 red; then the focal
  // points, 64 for the start and -64 for the end.
  styles.u8(0).rgba(kRed).u8(0).rgba(kBlue).u8(255).rgba(kBlue).u8(255).rgba(kRed).s16(64).s16(-64);
  styles.u8(2);
  // MORPHLINESTYLE2: no cap, miter join (limit 3.0), has fill, no vertical
  // scale, no close; a solid morph fill.
  styles.u16(10).u16(30).bits(1, 2).bits(2, 2).bits(1, 1).bits(0, 1).bits(1, 1).bits(0, 1).bits(0, 5).bits(1, 1);
  // End cap 2 (square), miter limit 0x0300, which is 3.0 in 8.8 fixed point, then the stroke's
  // fill: solid blue to red.
  styles.bits(2, 2).u16(0x0300).u8(0x00).rgba(kBlue).rgba(kRed);
  // Round, no fill: two colours.
  styles.u16(40).u16(50).bits(0, 16).rgba(kClear).rgba(kRed);
  MorphImport import(SwfWriter().tag(kTagDefineMorphShape2, morphBody(2, styles, edges({}), edges({}))));
  ASSERT_TRUE(import.run());

  const MorphPair& morph = import.morph();
  const auto& ga = static_cast<const GradientFill&>(*morph.start->fills.at(0));
  const auto& gb = static_cast<const GradientFill&>(*morph.end->fills.at(0));
  EXPECT_EQ(ga.kind, Fill::kFocalRadialGradient);
  EXPECT_EQ(ga.spreadMode, 1);
  EXPECT_EQ(ga.interpolationMode, 1);
  EXPECT_EQ(ga.entries, (std::vector<GradientEntry>{{0, kRed}, {255, kBlue}}));
  EXPECT_EQ(gb.entries, (std::vector<GradientEntry>{{0, kBlue}, {255, kRed}}));
  EXPECT_EQ(ga.focalPoint, 64);
  EXPECT_EQ(gb.focalPoint, -64);

  ASSERT_EQ(morph.start->strokes.size(), 2u);
  // Cap, join, limit and flag values are the same in both shapes of the pair.
  for (const Shape* shape : {morph.start.get(), morph.end.get()}) {
    const Stroke& s = *shape->strokes[0];
    EXPECT_EQ(s.startCap, Stroke::kNoCap);
    EXPECT_EQ(s.join, Stroke::kMiterJoin);
    EXPECT_EQ(s.miterLimit, 0x0300);
    EXPECT_TRUE(s.scaleHorizontally);
    EXPECT_FALSE(s.scaleVertically);
    EXPECT_FALSE(s.closed);
    EXPECT_EQ(s.endCap, Stroke::kSquareCap);
    ASSERT_NE(s.fill, nullptr);
  }
  EXPECT_EQ(morph.start->strokes[0]->width, 10);
  EXPECT_EQ(morph.end->strokes[0]->width, 30);
  EXPECT_EQ(static_cast<const SolidFill&>(*morph.start->strokes[0]->fill).color, kBlue);
  EXPECT_EQ(static_cast<const SolidFill&>(*morph.end->strokes[0]->fill).color, kRed);
  EXPECT_EQ(morph.start->strokes[1]->color, kClear);
  EXPECT_EQ(morph.end->strokes[1]->color, kRed);
  EXPECT_EQ(morph.end->strokes[1]->width, 50);
}

// start and end are what goes into the tag; alignedEnd is what the end shape must hold once the
// start's style changes are copied onto it.
struct AlignCase {
  const char* name;
  std::vector<R> start;
  std::vector<R> end;          // as written
  std::vector<R> alignedEnd;   // after alignment
};

TEST(DefineMorphShape, EndEdgesTakeTheStartStyleChanges) {
  const R fill1Line1 = R::styleChange(R::kMoveTo | R::kFillStyle0 | R::kLineStyle, 0, 0, 1, 0, 1);
  const R e1 = R::straightEdge(100, 0), e2 = R::straightEdge(0, 100), e3 = R::curvedEdge(-50, -50, -50, -50);
  const R f1 = R::straightEdge(200, 0), f2 = R::straightEdge(0, 200), f3 = R::straightEdge(-200, -200);
  // In the last case but one the end has no move-to, so the styles go into a style change of their
  // own without a move-to; an empty end stays empty.
  AlignCase cases[] = {
      {"style change onto the end move-to",
       {fill1Line1, e1, e2},
       {moveTo(10, 10), f1, f2},
       {R::styleChange(R::kMoveTo | R::kFillStyle0 | R::kLineStyle, 10, 10, 1, 0, 1), f1, f2}},
      {"a fill change within a contour gets a record of its own",
       {fill1Line1, e1, R::styleChange(R::kFillStyle1, 0, 0, 0, 2, 0), e2, e3},
       {moveTo(10, 10), f1, f2, f3},
       {R::styleChange(R::kMoveTo | R::kFillStyle0 | R::kLineStyle, 10, 10, 1, 0, 1), f1,
        R::styleChange(R::kFillStyle1, 0, 0, 1, 2, 1), f2, f3}},
      {"a move-to alone changes nothing; end move-tos are stepped over",
       {fill1Line1, e1, moveTo(0, 0), e2},
       {moveTo(10, 10), f1, moveTo(3, 3), f2},
       {R::styleChange(R::kMoveTo | R::kFillStyle0 | R::kLineStyle, 10, 10, 1, 0, 1), f1, moveTo(3, 3), f2}},
      {"more end edges than start edges: the rest is kept",
       {fill1Line1, e1},
       {moveTo(10, 10), f1, f2, f3},
       {R::styleChange(R::kMoveTo | R::kFillStyle0 | R::kLineStyle, 10, 10, 1, 0, 1), f1, f2, f3}},
      {"more start edges than end edges",
       {fill1Line1, e1, e2, R::styleChange(R::kLineStyle, 0, 0, 0, 0, 0), e3},
       {f1},
       {R::styleChange(R::kFillStyle0 | R::kLineStyle, 0, 0, 1, 0, 1), f1}},
      {"no end edges", {fill1Line1, e1}, {}, {}},
  };
  SwfWriter styles;
  // Two solid morph fills and one line style, enough for the fill and line indices the cases use.
  styles.u8(2).u8(0x00).rgba(kRed).rgba(kBlue).u8(0x00).rgba(kBlue).rgba(kRed).u8(1).u16(20).u16(20).rgba(kRed).rgba(kRed);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MorphImport import(SwfWriter().tag(kTagDefineMorphShape, morphBody(1, styles, edges(c.start), edges(c.end))));
    ASSERT_TRUE(import.run());
    // The start records come back exactly as written; only the end records change.
    EXPECT_EQ(import.morph().start->records, c.start);
    EXPECT_EQ(import.morph().end->records, c.alignedEnd);
  }
}

TEST(DefineMorphShape, OffsetOfTheEndEdges) {
  // One solid fill and no line styles.
  const SwfWriter styles = std::move(SwfWriter().u8(1).u8(0x00).rgba(kRed).rgba(kBlue).u8(0));
  const std::vector<R> start = {R::styleChange(R::kMoveTo | R::kFillStyle0, 0, 0, 1, 0, 0), R::straightEdge(10, 0)};
  const std::vector<R> end = {moveTo(1, 1), R::straightEdge(20, 0)};
  const std::vector<R> alignedEnd = {R::styleChange(R::kMoveTo | R::kFillStyle0, 1, 1, 1, 0, 0), R::straightEdge(20, 0)};
  // Offset 0: the start edges run to the end of the tag; no end edges.
  {
    MorphImport import(SwfWriter().tag(kTagDefineMorphShape, morphBody(1, styles, edges(start), SwfWriter(), 0)));
    ASSERT_TRUE(import.run());
    EXPECT_EQ(import.morph().start->records, start);
    EXPECT_TRUE(import.morph().end->records.empty());
  }
  // Bytes between the start edges' end record and the offset are skipped.
  {
    SwfWriter padded = edges(start);
    // Two junk bytes after the end record; the reader must continue at the offset instead of
    // reading them.
    padded.u8(0xFF).u8(0xFF);
    MorphImport import(SwfWriter().tag(kTagDefineMorphShape, morphBody(1, styles, padded, edges(end))));
    ASSERT_TRUE(import.run());
    EXPECT_EQ(import.morph().start->records, start);
    EXPECT_EQ(import.morph().end->records, alignedEnd);
  }
  // Start edges without an end record stop at the offset.
  {
    SwfWriter noEnd;
    // A style change and one edge, padded to a byte, with no end record.
    noEnd.bits(2, 4).bits(1, 4).styleChange({.moveTo = Point{0, 0}, .fill0 = 1}, 2, 1).straightEdge(0, 40).align();
    MorphImport import(SwfWriter().tag(kTagDefineMorphShape, morphBody(1, styles, noEnd, edges(end))));
    ASSERT_TRUE(import.run());
    // The start edges stop at the offset with their two records, and the end edges still read as a
    // move-to and one edge.
    EXPECT_EQ(import.morph().start->records.size(), 2u);
    EXPECT_EQ(import.morph().end->records.size(), 2u);
  }
  // An offset past the tag ends at the tag.
  {
    // Offset 5000 is far past this tag, so the start edges run until the tag ends.
    MorphImport import(SwfWriter().tag(kTagDefineMorphShape, morphBody(1, styles, edges(start), SwfWriter(), 5000)));
    ASSERT_TRUE(import.run());
    EXPECT_EQ(import.morph().start->records, start);
  }
}

struct BadMorphCase {
  const char* name;
  SwfWriter body;
  ErrorCode error;
};

TEST(DefineMorphShape, BadInput) {
  const SwfWriter solid = std::move(SwfWriter().u8(1).u8(0x00).rgba(kRed).rgba(kBlue).u8(0));
  const std::vector<R> start = {R::styleChange(R::kMoveTo | R::kFillStyle0, 0, 0, 1, 0, 0), R::straightEdge(10, 0)};
  SwfWriter cut = edges(start);
  Bytes cutBytes = cut.data();
  // Only the first two bytes of the edge data remain, which cuts a record off.
  cutBytes.resize(2);
  // An unknown fill type or styles that end early fail as bad format; edges or a header that run
  // out of data fail as out of limit.
  BadMorphCase cases[] = {
      {"unknown fill type", morphBody(1, SwfWriter().u8(1).u8(0x20).u8(0), edges({}), edges({})), kErrorBadFormat},
      {"styles cut off", std::move(SwfWriter().u16(1).rect({}).rect({}).u32(0).u8(2).u8(0x00)), kErrorBadFormat},
      {"start edges cut off at the offset", morphBody(1, solid, SwfWriter().bytes(cutBytes), edges(start)),
       kErrorOutOfLimit},
      {"end edges run past the tag", morphBody(1, solid, edges(start), SwfWriter().bytes(cutBytes)), kErrorOutOfLimit},
      {"header cut off", std::move(SwfWriter().u16(1).rect({0, 10, 0, 10})), kErrorOutOfLimit},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    MorphImport import(SwfWriter().tag(kTagDefineMorphShape, c.body));
    EXPECT_FALSE(import.run());
    EXPECT_EQ(import.error(), c.error);
  }
}

}  // namespace
}  // namespace orvex
