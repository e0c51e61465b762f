// Shapes, fills, strokes, value elements and filters in XFL form.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "model/filter.h"
#include "model/shape.h"
#include "tests/xfl/dom_fixture.h"

namespace orvex {
namespace {

using R = ShapeRecord;

// Runs the records through a fresh fixture, so each call starts with the pen at the origin and no
// styles set, and returns the compacted text after the well-formedness check.
std::string edgesOf(const std::vector<ShapeRecord>& records) {
  test::DomFixture f;
  f.dom.openElement(u"edges");
  f.dom.writeEdges(records);
  f.dom.closeElement();
  return f.text();
}

TEST(EdgePath, StraightAndCurvedEdgesFromAMoveTo) {
  test::DomFixture f;
  f.dom.openElement(u"edges");
  // After the flags come x, y, fill style 0, fill style 1 and line style. Edges are relative to
  // the pen: from the move to 100 100, the straight edge (200, 0) ends at 300 100, the curve's
  // control point is 300+0, 100+100 = 300 200 and its anchor 300-100, 200+0 = 200 200, and the
  // last edge returns to 100 100.
  f.dom.writeEdges({R::styleChange(R::kMoveTo | R::kFillStyle1, 100, 100, 0, 1, 0), R::straightEdge(200, 0),
                    R::curvedEdge(0, 100, -100, 0), R::straightEdge(-100, -100)});
  f.dom.closeElement();
  // Exactly as written, line breaks and indentation included.
  EXPECT_EQ(f.raw(),
            "<edges>\r\n"
            "    <Edge fillStyle1=\"1\" edges=\"!100 100|300 100[300 200 200 200|100 100\" />\r\n"
            "</edges>\r\n");
}

TEST(EdgePath, StyleChangesAndMoves) {
  // what labels a failing case; expected is the compacted text that edgesOf returns.
  struct Case {
    const char* what;
    std::vector<ShapeRecord> records;
    std::string expected;
  };
  // A style change keeps any style it does not set: in the new-element case only fill style 0
  // changes to 4, so the second Edge still carries fill style 1 and stroke 3 and opens with a move
  // to the pen's place, 30 20. A path starts with '!' and the pen's place even without a move
  // record, and records that draw no edge leave no Edge element at all.
  const std::vector<Case> cases = {
      {"a first edge starts at the origin", {R::straightEdge(20, 40)}, "<edges><Edge edges=\"!0 0|20 40\" /></edges>"},
      {"no records", {}, "<edges />"},
      {"a move alone draws nothing", {R::styleChange(R::kMoveTo | R::kLineStyle, 5, 5, 0, 0, 1)}, "<edges />"},
      {"a move without a style change stays in the element",
       {R::styleChange(R::kMoveTo | R::kLineStyle, 0, 0, 0, 0, 1), R::straightEdge(10, 0),
        R::styleChange(R::kMoveTo, 50, 50, 0, 0, 0), R::straightEdge(0, 10)},
       "<edges><Edge strokeStyle=\"1\" edges=\"!0 0|10 0!50 50|50 60\" /></edges>"},
      {"a move to where the pen is adds no move command",
       {R::straightEdge(10, 0), R::styleChange(R::kMoveTo, 10, 0, 0, 0, 0), R::straightEdge(0, 10)},
       "<edges><Edge edges=\"!0 0|10 0|10 10\" /></edges>"},
      {"a style change starts a new element, with a move command",
       {R::styleChange(R::kMoveTo | R::kFillStyle0 | R::kFillStyle1 | R::kLineStyle, 20, 20, 2, 1, 3),
        R::straightEdge(10, 0), R::styleChange(R::kFillStyle0, 0, 0, 4, 0, 0), R::straightEdge(0, 10)},
       "<edges><Edge fillStyle0=\"2\" fillStyle1=\"1\" strokeStyle=\"3\" edges=\"!20 20|30 20\" />"
       "<Edge fillStyle0=\"4\" fillStyle1=\"1\" strokeStyle=\"3\" edges=\"!30 20|30 30\" /></edges>"},
      {"a change back to the same styles keeps the element",
       {R::styleChange(R::kLineStyle, 0, 0, 0, 0, 1), R::straightEdge(10, 0),
        R::styleChange(R::kLineStyle, 0, 0, 0, 0, 1), R::straightEdge(0, 10)},
       "<edges><Edge strokeStyle=\"1\" edges=\"!0 0|10 0|10 10\" /></edges>"},
      {"styles that only last until the next change draw nothing",
       {R::styleChange(R::kFillStyle1, 0, 0, 0, 7, 0), R::styleChange(R::kFillStyle1 | R::kMoveTo, 3, 4, 0, 1, 0),
        R::curvedEdge(1, 1, 1, -1)},
       "<edges><Edge fillStyle1=\"1\" edges=\"!3 4[4 5 5 4\" /></edges>"},
      {"a trailing style change is dropped",
       {R::straightEdge(-5, -5), R::styleChange(R::kMoveTo | R::kFillStyle0, 9, 9, 1, 0, 0)},
       "<edges><Edge edges=\"!0 0|-5 -5\" /></edges>"},
      {"coordinates wrap around at 32 bits",
       {R::styleChange(R::kMoveTo, INT32_MAX, INT32_MIN, 0, 0, 0), R::straightEdge(1, -1),
        R::curvedEdge(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX)},
       "<edges><Edge edges=\"!2147483647 -2147483648|-2147483648 2147483647[-1 -2 2147483646 2147483645\" />"
       "</edges>"},
  };
  // In the wrapping case, INT32_MAX + 1 becomes INT32_MIN and INT32_MIN - 1 becomes INT32_MAX; the
  // curve then adds INT32_MAX to each coordinate once for the control point, giving -1 -2, and
  // once more for the anchor, giving 2147483646 2147483645.
  for (const Case& c : cases) EXPECT_EQ(edgesOf(c.records), c.expected) << c.what;
}

TEST(EdgePath, VeryLongRunsAreSplit) {
  std::vector<ShapeRecord> records = {R::styleChange(R::kFillStyle1, 0, 0, 0, 1, 0)};
  // x swings by about a million on each edge while y climbs a million per edge and wraps at 32
  // bits, so each line command is long and 100000 of them need more than one part.
  for (int i = 0; i < 100000; ++i) records.push_back(R::straightEdge(i % 2 ? 1000000 : -999999, 1000000));
  test::DomFixture f;
  f.dom.openElement(u"edges");
  f.dom.writeEdges(records);
  f.dom.closeElement();
  const std::string xml = f.text();
  std::vector<std::string> paths;
  const std::string start = "<Edge fillStyle1=\"1\" edges=\"";
  // Collects the edges value of every Edge with fill style 1; starting the next search at at + 1
  // steps past the match just found.
  for (size_t at = xml.find(start); at != std::string::npos; at = xml.find(start, at + 1)) {
    const size_t begin = at + start.size();
    paths.push_back(xml.substr(begin, xml.find('"', begin) - begin));
  }
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_LE(paths[0].size(), (1u << 20) + 30);
  // The second part goes on from where the first ended.
  const std::string lastPoint = paths[0].substr(paths[0].rfind('|') + 1);
  // rfind with position 0 can only match at the start, so this checks that the second path opens
  // with a move to the first path's last point, directly followed by a line command.
  EXPECT_EQ(paths[1].rfind("!" + lastPoint + "|", 0), 0u);
  size_t lines = 0;
  for (const auto& path : paths) lines += std::count(path.begin(), path.end(), '|');
  // Each line command holds one '|', so all 100000 edges appear exactly once across the two parts;
  // the move that opens the second part adds none.
  EXPECT_EQ(lines, 100000u);
}

TEST(ShapeElement, NumbersItsStylesFromOne) {
  test::DomFixture f;
  Shape shape(Rect{0, 200, 0, 200});
  // Colors are red, green, blue, alpha; an alpha of 255 writes no alpha attribute.
  shape.addFill(std::make_unique<SolidFill>(Color{255, 0, 0, 255}));
  shape.addFill(std::make_unique<SolidFill>(Color{0, 0, 255, 255}));
  // A width of 40 is written as weight 2, a twentieth, like the point coordinates and matrix
  // translations below, while edge coordinates are written as given.
  shape.addStroke(std::make_unique<Stroke>(40, Color{0, 255, 0, 255}));
  // Fill style 0 of 2 names the second, blue fill and line style 1 the only stroke: the indexes
  // written are 1-based positions in each list.
  shape.addRecord(R::styleChange(R::kFillStyle0 | R::kLineStyle, 0, 0, 2, 0, 1));
  shape.addRecord(R::straightEdge(200, 0));
  EXPECT_TRUE(f.dom.writeShape(shape));
  EXPECT_EQ(f.text(),
            "<DOMShape><fills><FillStyle index=\"1\"><SolidColor color=\"#FF0000\" /></FillStyle>"
            "<FillStyle index=\"2\"><SolidColor color=\"#0000FF\" /></FillStyle></fills>"
            "<strokes><StrokeStyle index=\"1\"><SolidStroke scaleMode=\"normal\" weight=\"2\">"
            "<fill><SolidColor color=\"#00FF00\" /></fill></SolidStroke></StrokeStyle></strokes>"
            "<edges><Edge fillStyle0=\"2\" strokeStyle=\"1\" edges=\"!0 0|200 0\" /></edges></DOMShape>");

  Shape empty(Rect{});
  // A shape with nothing in it still writes its three empty lists.
  EXPECT_TRUE(f.dom.writeShape(empty));
  EXPECT_EQ(f.text(), "<DOMShape><fills /><strokes /><edges /></DOMShape>");
}

std::unique_ptr<GradientFill> gradient(uint8_t kind) {
  // Scales are 16.16 fixed point and translations are in twentieths, so 0x8000 gives a = d = 0.5,
  // and 200, -100 give tx = 10, ty = -5.
  auto fill = std::make_unique<GradientFill>(kind, Matrix{0x8000, 0x8000, 0, 0, 200, -100});
  fill->addEntry(0, Color{255, 0, 0, 255});
  // Ratios and alphas are divided by 255 and printed to six significant digits: 128 gives
  // 0.501961, and 255 gives 1.
  fill->addEntry(128, Color{0, 255, 0, 128});
  fill->addEntry(255, Color{0, 0, 255, 255});
  return fill;
}

TEST(FillElements, EveryKind) {
  test::DomFixture f;
  // Only id 3 is in the document, so the bitmap fills that use it write its name as bitmapPath.
  f.document.addSymbol(3, std::make_unique<Symbol>(SymbolKind::Bitmap, u"Symbol 00003"));
  // 20 << 16 is 20.0 in 16.16 fixed point, written as a = d = 20.
  const Matrix twenty{20 << 16, 20 << 16, 0, 0, 0, 0};
  const std::string entries =
      "<matrix><Matrix a=\"0.5\" d=\"0.5\" tx=\"10\" ty=\"-5\" /></matrix>"
      "<GradientEntry color=\"#FF0000\" ratio=\"0\" />"
      "<GradientEntry color=\"#00FF00\" alpha=\"0.501961\" ratio=\"0.501961\" />"
      "<GradientEntry color=\"#0000FF\" ratio=\"1\" />";
  auto focal = gradient(Fill::kFocalRadialGradient);
  // The focal point ratio is the value over 256: -128 gives -0.5, and the 64 below gives 0.25.
  focal->focalPoint = -128;
  // Spread (1 reflect, 2 repeat) and interpolation (1 linear RGB) modes;
  // pad, normal RGB and the reserved values write nothing.
  auto reflectLinearRgb = gradient(Fill::kLinearGradient);
  reflectLinearRgb->spreadMode = GradientFill::kReflectSpread;
  reflectLinearRgb->interpolationMode = GradientFill::kLinearRgbInterpolation;
  auto repeat = gradient(Fill::kFocalRadialGradient);
  repeat->spreadMode = GradientFill::kRepeatSpread;
  repeat->focalPoint = 64;
  auto reserved = gradient(Fill::kRadialGradient);
  reserved->spreadMode = 3;
  reserved->interpolationMode = 2;
  auto unknown = std::make_unique<SolidFill>(Color{});
  unknown->kind = 0x20;

  struct Case {
    std::unique_ptr<Fill> fill;
    std::string expected;
  };
  // The bitmap cases differ only in bitmapIsClipped, whatever the smoothing; ids 4 and kNoSymbol
  // name no symbol here and fall back to an opaque red solid fill.
  Case cases[] = {
      {std::make_unique<SolidFill>(Color{0x33, 0x66, 0x99, 255}), "<SolidColor color=\"#336699\" />"},
      {std::make_unique<SolidFill>(Color{0x0A, 0xB0, 0xFF, 128}), "<SolidColor color=\"#0AB0FF\" alpha=\"0.501961\" />"},
      {std::make_unique<SolidFill>(Color{0, 0, 0, 0}), "<SolidColor color=\"#000000\" alpha=\"0\" />"},
      {gradient(Fill::kLinearGradient), "<LinearGradient>" + entries + "</LinearGradient>"},
      {gradient(Fill::kRadialGradient), "<RadialGradient>" + entries + "</RadialGradient>"},
      {std::move(focal), "<RadialGradient focalPointRatio=\"-0.5\">" + entries + "</RadialGradient>"},
      {std::move(reflectLinearRgb),
       "<LinearGradient spreadMethod=\"reflect\" interpolationMethod=\"linearRGB\">" + entries + "</LinearGradient>"},
      {std::move(repeat),
       "<RadialGradient focalPointRatio=\"0.25\" spreadMethod=\"repeat\">" + entries + "</RadialGradient>"},
      {std::move(reserved), "<RadialGradient>" + entries + "</RadialGradient>"},
      {std::make_unique<BitmapFill>(Fill::kRepeatingBitmap, 3, twenty),
       "<BitmapFill bitmapPath=\"Symbol 00003\" bitmapIsClipped=\"false\"><matrix><Matrix a=\"20\" d=\"20\" />"
       "</matrix></BitmapFill>"},
      {std::make_unique<BitmapFill>(Fill::kClippedBitmap, 3, Matrix{}),
       "<BitmapFill bitmapPath=\"Symbol 00003\" bitmapIsClipped=\"true\"><matrix><Matrix /></matrix></BitmapFill>"},
      {std::make_unique<BitmapFill>(Fill::kNonSmoothedRepeatingBitmap, 3, Matrix{}),
       "<BitmapFill bitmapPath=\"Symbol 00003\" bitmapIsClipped=\"false\"><matrix><Matrix /></matrix></BitmapFill>"},
      {std::make_unique<BitmapFill>(Fill::kNonSmoothedClippedBitmap, 3, Matrix{}),
       "<BitmapFill bitmapPath=\"Symbol 00003\" bitmapIsClipped=\"true\"><matrix><Matrix /></matrix></BitmapFill>"},
      {std::make_unique<BitmapFill>(Fill::kClippedBitmap, 4, twenty), "<SolidColor color=\"#FF0000\" />"},
      {std::make_unique<BitmapFill>(Fill::kClippedBitmap, kNoSymbol, twenty), "<SolidColor color=\"#FF0000\" />"},
  };
  // All cases share one fixture; text() returns only what was written since its last call, so each
  // check sees a single fill.
  for (Case& c : cases) {
    f.dom.openElement(u"fill");
    EXPECT_TRUE(f.dom.writeFill(*c.fill));
    f.dom.closeElement();
    EXPECT_EQ(f.text(), "<fill>" + c.expected + "</fill>");
  }
  f.dom.openElement(u"fill");
  // The unknown kind still returns true; it is only left out of the output.
  EXPECT_TRUE(f.dom.writeFill(*unknown));
  f.dom.closeElement();
  EXPECT_EQ(f.text(), "<fill />") << "an unknown fill type writes nothing";
}

TEST(StrokeElements, ScaleModesCapsJoinsAndFills) {
  struct Case {
    std::function<void(Stroke&)> change;
    std::string expected;
  };
  const std::string black = "<fill><SolidColor color=\"#000000\" /></fill></SolidStroke>";
  // A default Stroke writes scaleMode normal and weight 1, and clearing closed adds nothing. Caps
  // follow only the start cap, so kNoCap with a square end cap gives caps none; miterLimit 0x0380
  // is 3.5 in 8.8 fixed point, width 1 is 0.05 in twentieths, and alpha 51 gives 0.2 (51/255).
  const Case cases[] = {
      {[](Stroke&) {}, "<SolidStroke scaleMode=\"normal\" weight=\"1\">" + black},
      {[](Stroke& s) { s.scaleVertically = false; }, "<SolidStroke scaleMode=\"horizontal\" weight=\"1\">" + black},
      {[](Stroke& s) { s.scaleHorizontally = false; }, "<SolidStroke scaleMode=\"vertical\" weight=\"1\">" + black},
      {[](Stroke& s) { s.scaleHorizontally = s.scaleVertically = false; },
       "<SolidStroke scaleMode=\"none\" weight=\"1\">" + black},
      {[](Stroke& s) { s.startCap = Stroke::kNoCap; s.endCap = Stroke::kSquareCap; },
       "<SolidStroke scaleMode=\"normal\" caps=\"none\" weight=\"1\">" + black},
      {[](Stroke& s) { s.startCap = Stroke::kSquareCap; s.join = Stroke::kBevelJoin; },
       "<SolidStroke scaleMode=\"normal\" caps=\"square\" joints=\"bevel\" weight=\"1\">" + black},
      {[](Stroke& s) { s.join = Stroke::kMiterJoin; s.miterLimit = 0x0380; s.width = 1; s.pixelHinting = true; },
       "<SolidStroke scaleMode=\"normal\" joints=\"miter\" miterLimit=\"3.5\" weight=\"0.05\" pixelHinting=\"true\">" +
           black},
      {[](Stroke& s) { s.closed = false; s.width = 0; s.color = {1, 2, 3, 51}; },
       "<SolidStroke scaleMode=\"normal\" weight=\"0\"><fill><SolidColor color=\"#010203\" alpha=\"0.2\" /></fill>"
       "</SolidStroke>"},
      {[](Stroke& s) {
         // With a fill set, the stroke writes that fill and ignores the red color set just after.
         auto fill = std::make_unique<GradientFill>(Fill::kLinearGradient, Matrix{});
         fill->addEntry(0, Color{255, 255, 255, 255});
         s.fill = std::move(fill);
         s.color = {255, 0, 0, 255};
       },
       "<SolidStroke scaleMode=\"normal\" weight=\"1\"><fill><LinearGradient><matrix><Matrix /></matrix>"
       "<GradientEntry color=\"#FFFFFF\" ratio=\"0\" /></LinearGradient></fill></SolidStroke>"},
  };
  test::DomFixture f;
  for (const Case& c : cases) {
    Stroke stroke;
    c.change(stroke);
    EXPECT_TRUE(f.dom.writeStroke(stroke));
    EXPECT_EQ(f.text(), c.expected);
  }
}

TEST(ValueElements, MatrixPointAndColor) {
  test::DomFixture f;
  // Matrix takes a, d, b, c, tx, ty; values equal to the identity's (a and d of 1; b, c, tx and ty
  // of 0) are left out. Scales are divided by 65536 and translations by 20, so INT32_MAX gives tx
  // 107374182.35.
  const std::pair<Matrix, std::string> matrices[] = {
      {Matrix{}, "<Matrix />"},
      {Matrix{0x18000, 0x10000, 0, 0, 0, 0}, "<Matrix a=\"1.5\" />"},
      {Matrix{0, 0, 0x10000, -0x10000, 0, 0}, "<Matrix a=\"0\" b=\"1\" c=\"-1\" d=\"0\" />"},
      {Matrix{0x10000, -0x8000, 0, 0, -1, 30}, "<Matrix d=\"-0.5\" tx=\"-0.05\" ty=\"1.5\" />"},
      // Every value reads back as itself: no rounding to six digits, no
      // exponent.
      {Matrix{0x12345, 0x10000, 1, 0, INT32_MAX, 0},
       "<Matrix a=\"1.1377716064453125\" b=\"0.0000152587890625\" tx=\"107374182.35\" />"},
      {Matrix{56756, 56756, -32768, 32768, 0, 0},
       "<Matrix a=\"0.86602783203125\" b=\"-0.5\" c=\"0.5\" d=\"0.86602783203125\" />"},
  };
  for (const auto& [matrix, expected] : matrices) {
    EXPECT_TRUE(f.dom.writeMatrix(matrix));
    EXPECT_EQ(f.text(), expected);
  }

  // Points are in twentieths, and a zero coordinate is left out: 30 gives 1.5, and -7 gives -0.35.
  const std::pair<Point, std::string> points[] = {
      {Point{}, "<Point />"},
      {Point{30, 0}, "<Point x=\"1.5\" />"},
      {Point{0, -7}, "<Point y=\"-0.35\" />"},
      {Point{400, 20}, "<Point x=\"20\" y=\"1\" />"},
  };
  for (const auto& [point, expected] : points) {
    EXPECT_TRUE(f.dom.writePoint(point));
    EXPECT_EQ(f.text(), expected);
  }

  // ColorTransform takes the red, green, blue and alpha multipliers, then the four offsets.
  // Multipliers are over 256 and left out at 256 (255 gives 0.99609375); offsets are written as
  // they are and left out at 0.
  const std::pair<ColorTransform, std::string> transforms[] = {
      {ColorTransform{}, "<Color />"},
      {ColorTransform{128, 256, 256, 64, 0, 0, 0, 0}, "<Color redMultiplier=\"0.5\" alphaMultiplier=\"0.25\" />"},
      {ColorTransform{255, 256, 256, 1, 0, 0, 0, 0},
       "<Color redMultiplier=\"0.99609375\" alphaMultiplier=\"0.00390625\" />"},
      {ColorTransform{256, 0, -256, 256, -255, 10, 0, 255},
       "<Color greenMultiplier=\"0\" blueMultiplier=\"-1\" redOffset=\"-255\" greenOffset=\"10\" alphaOffset=\"255\" />"},
  };
  for (const auto& [transform, expected] : transforms) {
    EXPECT_TRUE(f.dom.writeColorTransform(transform));
    EXPECT_EQ(f.text(), expected);
  }
}

TEST(FilterElements, EveryKind) {
  auto dropShadow = std::make_unique<DropShadowFilter>();
  dropShadow->color = {0x11, 0x22, 0x33, 128};
  // Blurs and distances are 16.16 fixed point (0x28000 is 2.5), and strength is 8.8 (0x180 is
  // 1.5); passes are written as quality.
  dropShadow->blurX = 0x50000;
  dropShadow->blurY = 0x28000;
  dropShadow->angle = 51472;  // 45 degrees in radians, 16.16, as near as it gets
  dropShadow->distance = 0x40000;
  dropShadow->strength = 0x180;
  dropShadow->passes = 1;
  dropShadow->inner = dropShadow->knockout = true;

  auto shadowDefaults = std::make_unique<DropShadowFilter>();
  // Setting compositeSource is this shadow's only change, and its output has no hideObject, unlike
  // the first shadow's.
  shadowDefaults->compositeSource = true;

  auto blur = std::make_unique<BlurFilter>();
  blur->blurX = 0x10000;
  blur->blurY = 0x8000;
  blur->passes = 3;

  auto glow = std::make_unique<GlowFilter>();
  glow->color = {255, 0, 0, 255};
  glow->blurX = glow->blurY = 0x60000;
  glow->strength = 0x100;
  glow->passes = 2;
  glow->compositeSource = true;
  glow->inner = true;

  // type comes from inner and onTop: neither gives outer, onTop alone gives full, and inner with
  // onTop gives inner; knockout is written only when set.
  auto bevel = [](bool inner, bool onTop, bool knockout) {
    auto b = std::make_unique<BevelFilter>();
    b->highlightColor = {255, 255, 255, 255};
    // The shadow alpha of 64 is written as shadowAlpha 0.25098, which is 64/255 to six digits.
    b->shadowColor = {0, 0, 0, 64};
    b->blurX = b->blurY = 0x40000;
    b->angle = 102944;  // about 90 degrees
    b->distance = 0x10000;
    b->strength = 0x200;
    b->passes = 1;
    b->inner = inner;
    b->onTop = onTop;
    b->knockout = knockout;
    b->compositeSource = false;  // not written for bevels
    return b;
  };

  auto gradientFilter = [](std::unique_ptr<GradientFilter> g, bool inner, bool onTop) {
    // Entries are added out of ratio order and come out ordered 0, 128, 255 in the expected text.
    g->addEntry(255, Color{0, 0, 255, 255});
    g->addEntry(0, Color{255, 0, 0, 0});
    g->addEntry(128, Color{0, 255, 0, 255});
    g->blurX = g->blurY = 0x20000;
    // The angle is in radians as 16.16 and is written in degrees: -205887 gives
    // -179.99963617874116. The distance -0x10000 gives -1, and the strength 0x80 gives 0.5.
    g->angle = -205887;  // about -180 degrees
    g->distance = -0x10000;
    g->strength = 0x80;
    g->passes = 3;
    g->inner = inner;
    g->onTop = onTop;
    g->knockout = true;
    return g;
  };
  const std::string gradientEntries =
      "<GradientEntry color=\"#FF0000\" alpha=\"0\" ratio=\"0\" />"
      "<GradientEntry color=\"#00FF00\" ratio=\"0.501961\" />"
      "<GradientEntry color=\"#0000FF\" ratio=\"1\" />";
  const std::string gradientValues =
      "blurX=\"2\" blurY=\"2\" angle=\"-179.99963617874116\" distance=\"-1\" strength=\"0.5\" quality=\"3\" knockout=\"true\"";

  auto identity = std::make_unique<ColorMatrixFilter>();
  // An identity color matrix is written as an AdjustColorFilter with all four adjustments at 0.
  identity->matrix = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
  auto convolution = std::make_unique<ConvolutionFilter>();
  convolution->matrixX = convolution->matrixY = 1;
  // A convolution filter writes nothing, though writeFilter still returns true, which leaves an
  // empty filters element.
  convolution->matrix = {1};

  struct Case {
    std::unique_ptr<Filter> filter;
    std::string expected;
  };
  Case cases[] = {
      {std::move(dropShadow),
       "<DropShadowFilter color=\"#112233\" alpha=\"0.501961\" blurX=\"5\" blurY=\"2.5\" angle=\"45.00012761073873\" "
       "distance=\"4\" strength=\"1.5\" quality=\"1\" hideObject=\"true\" inner=\"true\" knockout=\"true\" />"},
      {std::move(shadowDefaults),
       "<DropShadowFilter color=\"#000000\" blurX=\"0\" blurY=\"0\" angle=\"0\" distance=\"0\" strength=\"0\" "
       "quality=\"0\" />"},
      {std::move(blur), "<BlurFilter blurX=\"1\" blurY=\"0.5\" quality=\"3\" />"},
      {std::move(glow),
       "<GlowFilter color=\"#FF0000\" blurX=\"6\" blurY=\"6\" strength=\"1\" quality=\"2\" inner=\"true\" />"},
      {bevel(false, false, false),
       "<BevelFilter highlightColor=\"#FFFFFF\" shadowColor=\"#000000\" shadowAlpha=\"0.25098\" blurX=\"4\" "
       "blurY=\"4\" angle=\"90.00025522147746\" distance=\"1\" strength=\"2\" quality=\"1\" type=\"outer\" />"},
      {bevel(false, true, true),
       "<BevelFilter highlightColor=\"#FFFFFF\" shadowColor=\"#000000\" shadowAlpha=\"0.25098\" blurX=\"4\" "
       "blurY=\"4\" angle=\"90.00025522147746\" distance=\"1\" strength=\"2\" quality=\"1\" knockout=\"true\" type=\"full\" />"},
      {bevel(true, true, false),
       "<BevelFilter highlightColor=\"#FFFFFF\" shadowColor=\"#000000\" shadowAlpha=\"0.25098\" blurX=\"4\" "
       "blurY=\"4\" angle=\"90.00025522147746\" distance=\"1\" strength=\"2\" quality=\"1\" type=\"inner\" />"},
      {gradientFilter(std::make_unique<GradientGlowFilter>(), false, false),
       "<GradientGlowFilter " + gradientValues + " type=\"outer\">" + gradientEntries + "</GradientGlowFilter>"},
      {gradientFilter(std::make_unique<GradientBevelFilter>(), true, false),
       "<GradientBevelFilter " + gradientValues + " type=\"inner\">" + gradientEntries + "</GradientBevelFilter>"},
      {gradientFilter(std::make_unique<GradientBevelFilter>(), false, true),
       "<GradientBevelFilter " + gradientValues + " type=\"full\">" + gradientEntries + "</GradientBevelFilter>"},
      {std::move(identity), "<AdjustColorFilter brightness=\"0\" contrast=\"0\" saturation=\"0\" hue=\"0\" />"},
      {std::move(convolution), ""},
  };
  test::DomFixture f;
  for (Case& c : cases) {
    f.dom.openElement(u"filters");
    EXPECT_TRUE(f.dom.writeFilter(*c.filter));
    f.dom.closeElement();
    EXPECT_EQ(f.text(), c.expected.empty() ? "<filters />" : "<filters>" + c.expected + "</filters>");
  }
}

}  // namespace
}  // namespace orvex
