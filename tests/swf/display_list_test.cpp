// Display-list playback and the layers and keyframes built from it.
#include <gtest/gtest.h>

#include <optional>

#include "model/filter.h"
#include "model/tween.h"
#include "swf/tag_codes.h"
#include "swf/timeline/play_list.h"
#include "tests/support/movie_generators.h"
#include "tests/swf/import_helpers.h"

namespace orvex {
namespace {

using test::Bytes;
using test::Import;
using test::SwfWriter;
using Spans = std::vector<std::pair<int, int>>;

const Color kRed{255, 0, 0, 255};
const Color kBlue{0, 0, 255, 255};
const Matrix kMoved{.translateX = 400, .translateY = -20};
const Matrix kTurned{.scaleX = 0, .scaleY = 0, .rotateSkew0 = 0x10000, .rotateSkew1 = -0x10000, .translateX = 7};
const ColorTransform kTinted{.redMultiplier = 128, .alphaMultiplier = 64, .blueAddend = -20, .alphaAddend = 10};

// Characters 1 to 3 are squares (library numbers 1 to 3); character 10 is
// a morph (number 4).
constexpr uint16_t kMorph = 10;

SwfWriter definitions() {
  SwfWriter tags;
  for (uint16_t id = 1; id <= 3; ++id) tags.tag(kTagDefineShape, test::squareShape(id, 100 * id, kRed));
  tags.tag(kTagDefineMorphShape, test::growingSquareMorph(kMorph, 100, kRed, kBlue));
  return tags;
}

// PlaceObject2 with the groups that are given.
struct Place {
  uint16_t depth;
  int32_t character = -1;
  std::optional<Matrix> matrix = std::nullopt;
  std::optional<ColorTransform> cxform = std::nullopt;
  std::optional<uint16_t> ratio = std::nullopt;
  const char* name = nullptr;
  int32_t clipDepth = -1;
};

SwfWriter place(const Place& p) {
  uint8_t flags = p.character >= 0 ? 0x02 : 0x01;
  if (p.matrix) flags |= 0x04;
  if (p.cxform) flags |= 0x08;
  if (p.ratio) flags |= 0x10;
  if (p.name) flags |= 0x20;
  if (p.clipDepth >= 0) flags |= 0x40;
  SwfWriter body;
  body.u8(flags).u16(p.depth);
  if (p.character >= 0) body.u16(static_cast<uint16_t>(p.character));
  if (p.matrix) body.matrix(*p.matrix);
  if (p.cxform) body.cxform(*p.cxform, true);
  if (p.ratio) body.u16(*p.ratio);
  if (p.name) body.string(p.name);
  if (p.clipDepth >= 0) body.u16(static_cast<uint16_t>(p.clipDepth));
  return body;
}

// A movie script: definitions, then the tags the test adds.
struct Movie {
  Movie() : tags(definitions()) {}
  Movie& add(const Place& p) { return tag(kTagPlaceObject2, place(p)); }
  Movie& remove(uint16_t depth) { return tag(kTagRemoveObject2, SwfWriter().u16(depth)); }
  Movie& show(int frames = 1) {
    for (int i = 0; i < frames; ++i) tags.tag(kTagShowFrame, Bytes());
    return *this;
  }
  Movie& tag(uint16_t code, const SwfWriter& body) {
    tags.tag(code, body);
    return *this;
  }
  SwfWriter tags;
};

struct Played : Import {
  explicit Played(const Movie& movie) : Import(SwfWriter(movie.tags).endTag()) { EXPECT_TRUE(run()) << std::hex << error(); }
  std::vector<const Layer*> layers() const { return test::allLayers(scene()); }
  const Layer* layer(std::u16string_view name) const { return scene().findLayer(name); }
  const Element& element(std::u16string_view layerName, size_t clip = 0) const {
    return *layer(layerName)->clipAt(clip)->elements.at(0);
  }
};

std::vector<std::u16string> names(const std::vector<const Layer*>& layers) {
  std::vector<std::u16string> out;
  for (const Layer* l : layers) out.emplace_back(l->name.view());
  return out;
}

struct PlacementCase {
  const char* name;
  uint16_t code;
  SwfWriter body;  // at depth 4 of character 2
  void (*check)(const Element&);
};

TEST(DisplayList, PlacementsReachTheElement) {
  SwfWriter po3Full;
  // PlaceObject3: class name, character, matrix, filters (a blur, then an
  // unknown filter that ends the list), blend mode, cache as bitmap,
  // visible, background colour, has image.
  po3Full.u16(0x0002 | 0x0004 | 0x0100 | 0x0200 | 0x0400 | 0x0800 | 0x1000 | 0x2000 | 0x4000).u16(4);
  po3Full.string("pkg.Thing").u16(2).matrix(kTurned);
  po3Full.u8(3).u8(1).s32(0x20000).s32(0x30000).u8(2 << 3).u8(9);
  po3Full.u8(3).u8(1).u8(0).rgba({0x33, 0x66, 0x99, 0x80});
  SwfWriter po3NoCacheByte;
  po3NoCacheByte.u16(0x0002 | 0x0400).u16(4).u16(2);
  // PlaceObject4: a PlaceObject3 followed by an AMF block (an AMF3 object).
  SwfWriter po4;
  po4.u16(0x0002 | 0x0004 | 0x0020).u16(4).u16(2).matrix(kMoved).string("fromAmf").bytes({0x0A, 0x0B, 0x01, 0x01});
  SwfWriter po2Full = place({.depth = 4, .character = 2, .matrix = kMoved, .cxform = kTinted, .ratio = 9,
                             .name = "inst", .clipDepth = 0});
  po2Full.u8(0x80).bytes({0, 0, 1, 0, 0, 0, 0, 0});  // clip actions follow: kept, not yet decompiled

  PlacementCase cases[] = {
      {"PlaceObject", kTagPlaceObject, std::move(SwfWriter().u16(2).u16(4).matrix(kMoved)),
       [](const Element& e) {
         EXPECT_EQ(e.matrix, kMoved);
         EXPECT_TRUE(e.colorTransform.isIdentity());
       }},
      {"PlaceObject with a colour transform", kTagPlaceObject,
       std::move(SwfWriter().u16(2).u16(4).matrix(kMoved).cxform(ColorTransform{.redMultiplier = 10, .greenAddend = 3}, false)),
       [](const Element& e) {
         EXPECT_EQ(e.colorTransform, (ColorTransform{.redMultiplier = 10, .greenAddend = 3}));
       }},
      {"PlaceObject2", kTagPlaceObject2, std::move(po2Full),
       [](const Element& e) {
         EXPECT_EQ(e.matrix, kMoved);
         EXPECT_EQ(e.colorTransform, kTinted);
         EXPECT_EQ(e.name, u"inst");
         EXPECT_EQ(e.clipActions, nullptr);
         EXPECT_TRUE(e.visible);
         EXPECT_TRUE(e.noBackground);
       }},
      {"PlaceObject3", kTagPlaceObject3, std::move(po3Full),
       [](const Element& e) {
         EXPECT_EQ(e.className, u"pkg.Thing");
         EXPECT_EQ(e.matrix, kTurned);
         ASSERT_NE(e.filters, nullptr);
         ASSERT_EQ(e.filters->size(), 1u);
         const auto& blur = dynamic_cast<const BlurFilter&>(*e.filters->filters[0]);
         EXPECT_EQ(blur.blurX, 0x20000);
         EXPECT_EQ(blur.passes, 2);
         EXPECT_EQ(e.blendMode, 3);
         EXPECT_TRUE(e.cacheAsBitmap);
         EXPECT_FALSE(e.visible);
         EXPECT_FALSE(e.noBackground);
         EXPECT_EQ(e.backgroundColor, (Color{0x33, 0x66, 0x99, 0x80}));
         EXPECT_TRUE(e.exportAsBitmap);
       }},
      {"PlaceObject4", kTagPlaceObject4, std::move(po4),
       [](const Element& e) {
         EXPECT_EQ(e.matrix, kMoved);
         EXPECT_EQ(e.name, u"fromAmf");
       }},
      {"PlaceObject3, cache flag without its byte", kTagPlaceObject3, std::move(po3NoCacheByte),
       [](const Element& e) {
         EXPECT_FALSE(e.cacheAsBitmap);
         EXPECT_FALSE(e.exportAsBitmap);
         EXPECT_TRUE(e.matrix.isIdentity());
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Played run(Movie().tag(c.code, c.body).show());
    ASSERT_EQ(names(run.layers()), (std::vector<std::u16string>{u"Layer 4"}));
    ASSERT_EQ(test::spans(*run.layer(u"Layer 4")), (Spans{{0, 1}}));
    const Element& e = run.element(u"Layer 4");
    EXPECT_EQ(e.symbolNumber, 2);
    c.check(e);
    EXPECT_EQ(run.document.findSymbol(2)->useCount, 1u);
  }
}

TEST(DisplayList, ChangesWithinAndAcrossFrames) {
  // Placed twice in one frame: one object, the later values win.
  Played merged(Movie()
                 .add({.depth = 1, .character = 1, .matrix = kMoved, .name = "a"})
                 .add({.depth = 1, .character = 2, .name = "b"})
                 .show());
  ASSERT_EQ(test::spans(*merged.layer(u"Layer 1")), (Spans{{0, 1}}));
  EXPECT_EQ(merged.element(u"Layer 1").symbolNumber, 2);
  EXPECT_EQ(merged.element(u"Layer 1").matrix, kMoved);
  EXPECT_EQ(merged.element(u"Layer 1").name, u"b");
  EXPECT_EQ(merged.document.findSymbol(1)->useCount, 1u);
  EXPECT_EQ(merged.document.findSymbol(2)->useCount, 1u);

  // Replaced after being shown: the new object starts in its frame with
  // the old one's state and its own values, on the same layer.
  Played replaced(Movie()
                   .add({.depth = 1, .character = 1, .matrix = kMoved, .name = "a"})
                   .show(2)
                   .add({.depth = 1, .character = 3, .cxform = kTinted})
                   .show(2));
  const Layer& layer = *replaced.layer(u"Layer 1");
  ASSERT_EQ(test::spans(layer), (Spans{{0, 2}, {2, 2}}));
  const Element& second = *layer.clipAt(1)->elements.at(0);
  EXPECT_EQ(second.symbolNumber, 3);
  EXPECT_EQ(second.matrix, kMoved);
  EXPECT_EQ(second.name, u"a");
  EXPECT_EQ(second.colorTransform, kTinted);
  EXPECT_EQ(replaced.scene().layerCount(), 1u);
}

TEST(DisplayList, EveryChangedFrameStartsAKeyframe) {
  Played run(Movie()
              .add({.depth = 2, .character = 1})
              .show(2)
              .add({.depth = 2, .matrix = kMoved})
              .show()
              .add({.depth = 2, .matrix = kMoved})  // the same values: still a keyframe
              .show()
              .add({.depth = 2, .ratio = 100})  // ratio alone: never a keyframe
              .show()
              .add({.depth = 2, .ratio = 200})
              .show(2)
              .add({.depth = 2, .cxform = kTinted, .ratio = 300})  // ratio with more
              .show()
              .add({.depth = 2, .ratio = 0})  // ratio 0 counts as a change
              .show());
  const Layer& layer = *run.layer(u"Layer 2");
  ASSERT_EQ(test::spans(layer), (Spans{{0, 2}, {2, 1}, {3, 4}, {7, 1}, {8, 1}}));
  EXPECT_TRUE(layer.clipAt(0)->elements[0]->matrix.isIdentity());
  EXPECT_EQ(layer.clipAt(1)->elements[0]->matrix, kMoved);
  EXPECT_EQ(layer.clipAt(3)->elements[0]->matrix, kMoved);
  EXPECT_EQ(layer.clipAt(3)->elements[0]->colorTransform, kTinted);
  EXPECT_EQ(layer.clipAt(4)->elements[0]->colorTransform, kTinted);
}

TEST(DisplayList, LayersByDepthAndTheirReuse) {
  // Depth 5 shown from frame 0, depth 2 from frame 3: deeper layers are
  // listed first.
  Played order(Movie().add({.depth = 5, .character = 1}).show(3).add({.depth = 2, .character = 2}).show(2));
  EXPECT_EQ(names(order.layers()), (std::vector<std::u16string>{u"Layer 5", u"Layer 2"}));
  EXPECT_EQ(test::spans(*order.layer(u"Layer 2")), (Spans{{0, 3}, {3, 2}}));
  EXPECT_TRUE(order.layer(u"Layer 2")->clipAt(0)->isBlank());

  // Removed in frame 10, another symbol at the depth in frame 20: one
  // layer with a blank span between.
  Played reuse(Movie()
                .add({.depth = 3, .character = 1})
                .show(10)
                .remove(3)
                .show(10)
                .add({.depth = 3, .character = 2})
                .show(5));
  ASSERT_EQ(names(reuse.layers()), (std::vector<std::u16string>{u"Layer 3"}));
  const Layer& layer = *reuse.layer(u"Layer 3");
  ASSERT_EQ(test::spans(layer), (Spans{{0, 10}, {10, 10}, {20, 5}}));
  EXPECT_EQ(layer.clipAt(0)->elements[0]->symbolNumber, 1);
  EXPECT_TRUE(layer.clipAt(1)->isBlank());
  EXPECT_EQ(layer.clipAt(2)->elements[0]->symbolNumber, 2);

  // A new layer goes right in front of the layer of the sibling with the
  // next smaller depth: below the layers earlier objects of its depth left.
  Played between(Movie()
                  .add({.depth = 1, .character = 1})
                  .add({.depth = 4, .character = 1})
                  .add({.depth = 9, .character = 1})
                  .show()
                  .add({.depth = 4, .clipDepth = 4})  // becomes a mask: a new layer
                  .show());
  const auto layers = between.layers();
  EXPECT_EQ(names(layers), (std::vector<std::u16string>{u"Layer 9", u"Layer 4", u"Layer 4", u"Layer 1"}));
  EXPECT_EQ(layers[1]->kind(), LayerKind::Normal);
  EXPECT_EQ(test::spans(*layers[1]), (Spans{{0, 1}}));
  EXPECT_EQ(layers[2]->kind(), LayerKind::Mask);
  EXPECT_EQ(test::spans(*layers[2]), (Spans{{0, 1}, {1, 1}}));
  EXPECT_EQ(layers[0]->parent(), nullptr);  // depth 9 is beyond the mask's reach

  // The same when the deepest sibling has the new layer's depth: right in
  // front of that sibling's layer.
  Movie firstMovie;
  firstMovie.add({.depth = 1, .character = 1})
      .add({.depth = 4, .character = 1})
      .show()
      .add({.depth = 1, .clipDepth = 4})
      .show();
  Played first(firstMovie);
  const auto masked = first.layers();
  ASSERT_EQ(names(masked), (std::vector<std::u16string>{u"Layer 4", u"Layer 1", u"Layer 4", u"Layer 1"}));
  EXPECT_EQ(masked[1]->kind(), LayerKind::Mask);
  EXPECT_EQ(masked[2]->parent(), masked[1]);
  EXPECT_EQ(test::spans(*masked[2]), (Spans{{0, 1}, {1, 1}}));
  EXPECT_EQ(test::spans(*masked[0]), (Spans{{0, 1}}));
  EXPECT_EQ(masked[3]->kind(), LayerKind::Normal);
  EXPECT_EQ(test::spans(*masked[3]), (Spans{{0, 1}}));
  // A third layer of that depth goes in front of the first one's layer too,
  // below the second's. The mask no longer reaches depth 4, whose object
  // takes up its first layer again.
  Played third(Movie(firstMovie).add({.depth = 1, .clipDepth = 2}).show());
  const auto thirdLayers = third.layers();
  ASSERT_EQ(names(thirdLayers),
            (std::vector<std::u16string>{u"Layer 4", u"Layer 1", u"Layer 4", u"Layer 1", u"Layer 1"}));
  EXPECT_EQ(test::spans(*thirdLayers[1]), (Spans{{0, 1}, {1, 1}}));
  EXPECT_EQ(test::spans(*thirdLayers[3]), (Spans{{0, 2}, {2, 1}}));
  EXPECT_EQ(test::spans(*thirdLayers[0]), (Spans{{0, 1}, {1, 1}, {2, 1}}));
  EXPECT_TRUE(thirdLayers[0]->clipAt(1)->isBlank());
}

TEST(DisplayList, MasksAndTheirLayers) {
  Movie movie;
  movie.add({.depth = 1, .character = 3, .clipDepth = 4})
      .add({.depth = 2, .character = 1})
      .add({.depth = 3, .character = 2})
      .add({.depth = 5, .character = 1})
      .show(5);
  Played masked(Movie(movie).show(1));
  const auto layers = masked.layers();
  ASSERT_EQ(names(layers), (std::vector<std::u16string>{u"Layer 5", u"Layer 1", u"Layer 3", u"Layer 2"}));
  EXPECT_EQ(layers[0]->parent(), nullptr);
  EXPECT_EQ(layers[1]->kind(), LayerKind::Mask);
  EXPECT_EQ(layers[2]->parent(), layers[1]);
  EXPECT_EQ(layers[3]->parent(), layers[1]);
  EXPECT_EQ(layers[2]->kind(), LayerKind::Normal);

  // The mask goes away in frame 5: the masked objects move to layers of
  // their own at the top level from that frame on.
  Played unmasked(Movie(movie).remove(1).show(3));
  const auto after = unmasked.layers();
  ASSERT_EQ(names(after),
            (std::vector<std::u16string>{u"Layer 5", u"Layer 3", u"Layer 2", u"Layer 1", u"Layer 3", u"Layer 2"}));
  EXPECT_EQ(after[1]->parent(), nullptr);
  EXPECT_EQ(after[4]->parent(), after[3]);
  EXPECT_EQ(test::spans(*after[1]), (Spans{{0, 5}, {5, 3}}));
  EXPECT_TRUE(after[1]->clipAt(0)->isBlank());
  EXPECT_EQ(after[1]->clipAt(1)->elements[0]->symbolNumber, 2);
  EXPECT_EQ(test::spans(*after[4]), (Spans{{0, 5}}));
  EXPECT_EQ(test::spans(*after[3]), (Spans{{0, 5}}));
  EXPECT_EQ(test::spans(*after[0]), (Spans{{0, 8}}));

  // A mask that comes back covers the objects again on their first masked
  // layers, which take them up after a blank span.
  Played again(Movie(movie).remove(1).show(2).add({.depth = 1, .character = 3, .clipDepth = 4}).show(2));
  const auto back = again.layers();
  ASSERT_EQ(names(back),
            (std::vector<std::u16string>{u"Layer 5", u"Layer 3", u"Layer 2", u"Layer 1", u"Layer 3", u"Layer 2"}));
  EXPECT_EQ(test::spans(*back[3]), (Spans{{0, 5}, {5, 2}, {7, 2}}));
  EXPECT_EQ(test::spans(*back[4]), (Spans{{0, 5}, {5, 2}, {7, 2}}));
  EXPECT_EQ(test::spans(*back[1]), (Spans{{0, 5}, {5, 2}}));
}

// Shows the morph at depth 1 with the ratios given, one frame each (the
// first frame places it, with no ratio when the first is 0).
Movie& showRatios(Movie& movie, uint16_t character, const std::vector<uint16_t>& ratios,
                  std::optional<Matrix> matrix = std::nullopt) {
  for (size_t f = 0; f < ratios.size(); ++f) {
    if (f == 0)
      movie.add({.depth = 1, .character = character, .matrix = matrix,
                 .ratio = ratios[0] ? std::optional<uint16_t>(ratios[0]) : std::nullopt});
    else
      movie.add({.depth = 1, .ratio = ratios[f]});
    movie.show();
  }
  return movie;
}

// A straight run from 0 to 65535 over `frames` frames, as published.
std::vector<uint16_t> ramp(int frames, int over) {
  std::vector<uint16_t> out;
  for (int f = 0; f < frames; ++f) out.push_back(static_cast<uint16_t>((65535 * f + over / 2) / over));
  return out;
}

using R = ShapeRecord;

// The growing square (100 to 200 twips) at `size`, moved by (x, y).
std::vector<R> square(int32_t size, int32_t x = 0, int32_t y = 0) {
  return {R::styleChange(R::kMoveTo | R::kFillStyle0, x, y, 1, 0, 0), R::straightEdge(size, 0),
          R::straightEdge(0, size), R::straightEdge(-size, 0), R::straightEdge(0, -size)};
}

struct MorphCase {
  const char* name;
  std::vector<uint16_t> ratios;
  Spans spans;
  std::vector<bool> tweens;  // per keyframe
};

TEST(DisplayList, MorphsShowTheShapeOfTheirRatio) {
  const MorphCase cases[] = {
      // The authoring tool's tween: a straight run, to the end shape...
      {"ramp to the end", ramp(10, 9), {{0, 9}, {9, 1}}, {true, false}},
      // ...or up to the frame before the next keyframe of the layer.
      {"ramp towards the end", ramp(9, 9), {{0, 8}, {8, 1}}, {true, false}},
      {"held at ratio 32767", {32767, 32767, 32767, 32767}, {{0, 4}}, {false}},
      {"never changed", {0, 0, 0}, {{0, 3}}, {false}},
      {"eased: every frame its own keyframe", {0, 1000, 5000, 20000}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}},
       {false, false, false, false}},
      {"up, then down", {0, 100, 200, 100, 0}, {{0, 2}, {2, 2}, {4, 1}}, {true, true, false}},
      {"one step is no tween", {0, 65535}, {{0, 1}, {1, 1}}, {false, false}},
      {"a pause ends the run", {0, 100, 100, 200, 300}, {{0, 1}, {1, 2}, {3, 1}, {4, 1}},
       {false, false, false, false}},
  };
  for (const MorphCase& c : cases) {
    SCOPED_TRACE(c.name);
    Movie movie;
    Played played(showRatios(movie, kMorph, c.ratios));
    const Layer& layer = *played.layer(u"Layer 1");
    ASSERT_EQ(test::spans(layer), c.spans);
    for (size_t k = 0; k < c.tweens.size(); ++k) {
      EXPECT_EQ(layer.clipAt(k)->tween != nullptr, c.tweens[k]) << k;
      ASSERT_NE(layer.clipAt(k)->shape, nullptr);
      EXPECT_TRUE(layer.clipAt(k)->elements.empty());
    }
  }

  // The tween runs from the shape at its first frame to the one of the next
  // keyframe, which holds the end shape.
  Movie full;
  Played ramped(showRatios(full, kMorph, ramp(10, 9)).remove(1).show());
  const Layer& layer = *ramped.layer(u"Layer 1");
  ASSERT_EQ(test::spans(layer), (Spans{{0, 9}, {9, 1}, {10, 1}}));
  const MorphPair& morph = *ramped.converter.findMorph(4);
  EXPECT_EQ(layer.clipAt(0)->shape->records, morph.start->records);
  const auto& tween = static_cast<const ShapeTween&>(*layer.clipAt(0)->tween);
  ASSERT_EQ(tween.segments.size(), 1u);
  const MorphSegment& segment = tween.segments[0];
  EXPECT_EQ(segment.fillIndex1, 1);
  EXPECT_EQ(segment.fillIndex2, 1);  // the end shape took the start's style change
  ASSERT_EQ(segment.curves.size(), 4u);
  EXPECT_EQ(segment.curves[0], (MorphCurves{{50, 0}, {100, 0}, {100, 0}, {200, 0}}));
  EXPECT_EQ(segment.curves[3], (MorphCurves{{0, 50}, {0, 0}, {0, 100}, {0, 0}}));
  EXPECT_TRUE(tween.hints.empty());
  EXPECT_EQ(layer.clipAt(1)->shape->records, morph.end->records);
  EXPECT_EQ(layer.clipAt(1)->tween, nullptr);
  EXPECT_TRUE(layer.clipAt(2)->isBlank());

  // Held half-way, the keyframe holds the shape half-way: edges and colour.
  Movie half;
  Played held(showRatios(half, kMorph, {32767, 32767}));
  const Shape& middle = *held.layer(u"Layer 1")->clipAt(0)->shape;
  EXPECT_EQ(middle.records, square(150));
  ASSERT_EQ(middle.fills.size(), 1u);
  EXPECT_EQ(static_cast<const SolidFill&>(*middle.fills[0]).color, (Color{128, 0, 127, 255}));
  EXPECT_EQ(middle.bounds, (Rect{0, 150, 0, 150}));
}

TEST(DisplayList, MorphsSitWhereTheyArePlaced) {
  // Scaled by 2 and moved: the shape is drawn in the placement's
  // coordinates, the colour through its colour transform.
  const Matrix placed{.scaleX = 0x20000, .scaleY = 0x20000, .translateX = 400, .translateY = -20};
  Movie movie;
  movie.add({.depth = 1, .character = kMorph, .matrix = placed, .cxform = ColorTransform{.blueAddend = 40}}).show(2);
  Played run(movie);
  const Layer& layer = *run.layer(u"Layer 1");
  ASSERT_EQ(test::spans(layer), (Spans{{0, 2}}));
  const Shape& shape = *layer.clipAt(0)->shape;
  EXPECT_EQ(shape.records, square(200, 400, -20));
  EXPECT_EQ(shape.bounds, (Rect{400, 600, -20, 180}));
  EXPECT_EQ(static_cast<const SolidFill&>(*shape.fills[0]).color, (Color{255, 0, 40, 255}));

  // A tween in place: its points are the placement's too. A move in the
  // middle of a run ends it.
  Movie moving;
  moving.add({.depth = 1, .character = kMorph, .matrix = kMoved}).show();
  moving.add({.depth = 1, .ratio = 100}).show().add({.depth = 1, .ratio = 200}).show();
  moving.add({.depth = 1, .matrix = Matrix{}, .ratio = 300}).show().add({.depth = 1, .ratio = 400}).show();
  moving.add({.depth = 1, .ratio = 500}).show();
  Played moved(moving);
  const Layer& steps = *moved.layer(u"Layer 1");
  ASSERT_EQ(test::spans(steps), (Spans{{0, 2}, {2, 1}, {3, 2}, {5, 1}}));
  const auto& tween = static_cast<const ShapeTween&>(*steps.clipAt(0)->tween);
  EXPECT_EQ(tween.segments.at(0).startPointA, (Point{400, -20}));
  EXPECT_EQ(steps.clipAt(0)->shape->records, square(100, 400, -20));
  EXPECT_EQ(steps.clipAt(2)->shape->records.at(0), square(100).at(0));
  EXPECT_NE(steps.clipAt(2)->tween, nullptr);
}

TEST(DisplayList, ShapeTweenSegments) {
  // A style change of the start shape within a contour starts a segment.
  {
    SwfWriter startEdges;
    startEdges.bits(2, 4).bits(0, 4).styleChange({.moveTo = Point{0, 0}, .fill0 = 1}, 2, 0).straightEdge(10, 0);
    startEdges.styleChange({.fill0 = 2}, 2, 0).straightEdge(0, 10).endShape();
    SwfWriter endEdges;
    endEdges.bits(2, 4).bits(0, 4).styleChange({.moveTo = Point{4, 4}}, 2, 0).straightEdge(20, 0).straightEdge(0, 20);
    endEdges.endShape();
    SwfWriter styles;
    styles.u8(2).u8(0x00).rgba(kRed).rgba(kBlue).u8(0x00).rgba(kBlue).rgba(kRed).u8(0);
    SwfWriter body;
    body.u16(21).rect({}).rect({}).u32(static_cast<uint32_t>(styles.size() + startEdges.size()));
    body.bytes(styles.data()).bytes(startEdges.data()).bytes(endEdges.data());
    Movie movie;
    Played split(showRatios(movie.tag(kTagDefineMorphShape, body), 21, ramp(3, 2)));
    const auto& tween = static_cast<const ShapeTween&>(*split.layer(u"Layer 1")->clipAt(0)->tween);
    ASSERT_EQ(tween.segments.size(), 2u);
    const MorphSegment& second = tween.segments[1];
    EXPECT_EQ(second.startPointA, (Point{10, 0}));
    EXPECT_EQ(second.startPointB, (Point{24, 4}));
    EXPECT_EQ(second.fillIndex1, 2);
    EXPECT_EQ(second.fillIndex2, 2);
    ASSERT_EQ(second.curves.size(), 1u);
    EXPECT_EQ(second.curves[0], (MorphCurves{{10, 5}, {10, 10}, {24, 14}, {24, 24}}));
  }

  // End edges fewer than the start edges: the tween pairs what there is.
  SwfWriter startEdges;
  startEdges.bits(1, 4).bits(0, 4).styleChange({.moveTo = Point{0, 0}, .fill0 = 1}, 1, 0);
  startEdges.straightEdge(10, 0).straightEdge(0, 10).straightEdge(-10, -10).endShape();
  SwfWriter endEdges;
  endEdges.bits(1, 4).bits(0, 4).curvedEdge(5, 5, 5, 5).endShape();
  SwfWriter styles;
  styles.u8(1).u8(0x00).rgba(kRed).rgba(kBlue).u8(0);
  SwfWriter uneven;
  uneven.u16(20).rect({}).rect({}).u32(static_cast<uint32_t>(styles.size() + startEdges.size()));
  uneven.bytes(styles.data()).bytes(startEdges.data()).bytes(endEdges.data());
  Movie movie;
  Played unequal(showRatios(movie.tag(kTagDefineMorphShape, uneven), 20, ramp(3, 2)));
  const auto& pairs = static_cast<const ShapeTween&>(*unequal.layer(u"Layer 1")->clipAt(0)->tween);
  ASSERT_EQ(pairs.segments.size(), 1u);
  ASSERT_EQ(pairs.segments[0].curves.size(), 1u);
  EXPECT_EQ(pairs.segments[0].curves[0], (MorphCurves{{5, 0}, {10, 0}, {5, 5}, {10, 10}}));
  // Half-way, the straight edge paired with a curve is a curve; the edges
  // without a partner are not drawn.
  Movie halfMovie;
  Played half(showRatios(halfMovie.tag(kTagDefineMorphShape, uneven), 20, {32768}));
  EXPECT_EQ(half.layer(u"Layer 1")->clipAt(0)->shape->records,
            (std::vector<R>{R::styleChange(R::kMoveTo | R::kFillStyle0, 0, 0, 1, 0, 0), R::curvedEdge(5, 3, 5, 2)}));
}

TEST(DisplayList, WhatIsIgnoredAndWhatIsKept) {
  Played run(Movie()
              .add({.depth = 1, .character = 1})
              .add({.depth = 2, .character = 99})                       // never defined
              .add({.depth = 3, .character = 2})
              .remove(3)                                                 // placed and removed in one frame
              .tag(kTagRemoveObject, SwfWriter().u16(2).u16(1))          // names another character
              .remove(7)                                                 // an empty depth
              .add({.depth = 8, .matrix = kMoved})                       // changes an empty depth
              .show()
              .remove(1)
              .add({.depth = 1, .matrix = kMoved})                       // changes a spent depth
              .show()
              .tag(kTagRemoveObject, SwfWriter().u16(99).u16(2))         // the undefined character itself
              .show());
  ASSERT_EQ(names(run.layers()), (std::vector<std::u16string>{u"Layer 2", u"Layer 1"}));
  EXPECT_EQ(test::spans(*run.layer(u"Layer 1")), (Spans{{0, 1}}));
  // The undefined character is shown and removed like any other; the end
  // of the timeline pads the first layer to the last frame.
  EXPECT_EQ(test::spans(*run.layer(u"Layer 2")), (Spans{{0, 2}, {2, 1}}));
  EXPECT_EQ(run.element(u"Layer 2").symbolNumber, kNoSymbol);
  EXPECT_EQ(run.scene().endFrame(), 3u);
}

TEST(DisplayList, ExtremeDepths) {
  Played run(Movie()
              .add({.depth = 1, .character = 1, .clipDepth = 0xFFFF})
              .add({.depth = 0xFFFF, .character = 2})
              .add({.depth = 0, .character = 3})
              .show()
              .add({.depth = 0xFFFF, .character = 3})
              .show()
              .remove(0xFFFF)
              .show());
  const auto layers = run.layers();
  ASSERT_EQ(names(layers), (std::vector<std::u16string>{u"Layer 1", u"Layer 65535", u"Layer 0"}));
  EXPECT_EQ(layers[0]->kind(), LayerKind::Mask);
  EXPECT_EQ(layers[1]->parent(), layers[0]);
  EXPECT_EQ(layers[2]->kind(), LayerKind::Normal);  // clip depth 0 at depth 0 is no mask
  EXPECT_EQ(test::spans(*layers[1]), (Spans{{0, 1}, {1, 1}}));
  EXPECT_EQ(test::spans(*layers[0]), (Spans{{0, 3}}));
}

struct TruncatedCase {
  const char* name;
  uint16_t code;
  Bytes body;
  ErrorCode error;
};

TEST(DisplayList, TruncatedTagsFail) {
  TruncatedCase cases[] = {
      {"PlaceObject without depth", kTagPlaceObject, {1, 0, 4}, kErrorBadFormat},
      {"PlaceObject2 without its character", kTagPlaceObject2, {0x02, 1, 0, 1}, kErrorBadFormat},
      {"PlaceObject2 matrix cut off", kTagPlaceObject2, {0x04, 1, 0, 0xFF}, kErrorOutOfLimit},
      {"PlaceObject2 name unterminated", kTagPlaceObject2, {0x20, 1, 0, 'a', 'b'}, kErrorBadFormat},
      {"PlaceObject3 filters cut off", kTagPlaceObject3, {0x00, 0x01, 1, 0, 2, 1, 0, 0}, kErrorBadFormat},
      {"PlaceObject3 visible missing", kTagPlaceObject3, {0x00, 0x20, 1, 0}, kErrorBadFormat},
      {"RemoveObject without depth", kTagRemoveObject, {1, 0}, kErrorBadFormat},
      {"RemoveObject2 cut off", kTagRemoveObject2, {1}, kErrorBadFormat},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Import import(SwfWriter(definitions()).tag(c.code, c.body).tag(kTagShowFrame, Bytes()).endTag());
    EXPECT_FALSE(import.run());
    EXPECT_EQ(import.error(), c.error);
    EXPECT_EQ(import.scene().layerCount(), 0u);
  }
}

// The special layers through the playback's own interface, as the script
// and sound handlers reach it.
TEST(DisplayList, SpecialLayers) {
  Document document(u"movie");
  SwfConverter converter(document, nullptr);
  Timeline timeline;
  SwfPlayList playList(converter, timeline);
  auto sound = [](uint16_t loops) {
    auto info = std::make_unique<SoundInfo>();
    info->loopCount = loops;
    return info;
  };
  playList.eventSound(7, sound(1));
  playList.eventSound(8, sound(2));  // a second sound of the frame: a second layer
  playList.frameLabel(u"start", false);
  playList.showFrame();
  playList.placeFrameScript(std::make_unique<ActionScript>());  // on the frame just closed: 0
  for (int i = 0; i < 10; ++i) playList.showFrame();
  playList.eventSound(0, sound(3));
  for (int i = 0; i < 2; ++i) playList.showFrame();
  playList.placeFrameScript(std::make_unique<ActionScript>());  // frame 12
  // Stream blocks are gathered for the stream that is running only.
  playList.streamBlock({1, 2, 3, 4});
  playList.startStream({.compression = 2, .channels = 2});
  playList.streamBlock({1, 2, 3});  // too short for MP3
  playList.streamBlock({1, 2, 3, 4, 5});
  playList.showFrame();
  playList.streamBlock({6, 7, 8, 9});
  ASSERT_NE(playList.soundStream(), nullptr);
  ASSERT_EQ(playList.soundStream()->blocks.size(), 2u);
  EXPECT_EQ(playList.soundStream()->blocks[0].frame, 13);
  EXPECT_EQ(playList.soundStream()->blocks[1].frame, 14);
  EXPECT_EQ(playList.soundStream()->blocks[1].data, (std::vector<uint8_t>{6, 7, 8, 9}));
  playList.startStream({.compression = 1});
  playList.streamBlock({1});  // kept in other streams
  EXPECT_EQ(playList.soundStream()->blocks.size(), 1u);
  playList.finish();

  const auto layers = test::allLayers(timeline);
  // Each stream becomes its sound: the MP3 one in frames 13 and 14, cut
  // short by the ADPCM one that starts in frame 14.
  ASSERT_EQ(names(layers), (std::vector<std::u16string>{u"Label Layer 1", u"Action Layer", u"Stream Sound Layer",
                                                        u"Event Sound Layer 2", u"Event Sound Layer 1"}));
  EXPECT_EQ(test::spans(*layers[2]), (Spans{{0, 13}, {13, 1}, {14, 1}}));
  EXPECT_EQ(test::spans(*layers[1]), (Spans{{0, 1}, {1, 11}, {12, 1}}));
  ASSERT_NE(layers[1]->clipAt(2)->script, nullptr);
  // The first sound plays on until the next one of its layer.
  const Layer& sounds = *layers[4];
  ASSERT_EQ(test::spans(sounds), (Spans{{0, 11}, {11, 1}}));
  EXPECT_EQ(sounds.clipAt(0)->sound, 7);
  EXPECT_EQ(sounds.clipAt(1)->sound, 0);
  ASSERT_NE(sounds.clipAt(1)->soundInfo, nullptr);
  EXPECT_EQ(sounds.clipAt(1)->soundInfo->loopCount, 3);
  EXPECT_EQ(test::spans(*layers[3]), (Spans{{0, 1}}));
  EXPECT_EQ(layers[3]->clipAt(0)->soundInfo->loopCount, 2);
  // The timeline spans every frame shown, here with the stream sound of
  // the frame being built.
  EXPECT_EQ(timeline.endFrame(), 15u);
}

TEST(DisplayList, SpriteTimelinesNestedDeeply) {
  // Each sprite shows a square and holds the next sprite.
  constexpr uint16_t kDepth = 5000;
  const SwfWriter show = std::move(SwfWriter().tag(kTagPlaceObject2, place({.depth = 1, .character = 1})).tag(kTagShowFrame, Bytes()));
  std::vector<uint32_t> length(kDepth + 2, 0);
  for (uint16_t k = kDepth; k >= 1; --k)
    length[k] = static_cast<uint32_t>(4 + show.size() + (k < kDepth ? 6 + length[k + 1] : 0) + 2);
  SwfWriter sprites;
  for (uint16_t k = 1; k <= kDepth; ++k)
    sprites.u16(kTagDefineSprite << 6 | 0x3F).u32(length[k]).u16(static_cast<uint16_t>(100 + k)).u16(1).bytes(show.data());
  for (uint16_t k = 1; k <= kDepth; ++k) sprites.endTag();
  Movie movie;
  movie.tags.bytes(sprites.data());
  Played run(movie.add({.depth = 1, .character = 101}).show());
  ASSERT_EQ(run.document.library.size(), 3u + kDepth);  // the morph is no library symbol
  for (LibraryNumber n : {5, 1000, 5004}) {
    const Timeline& timeline = *run.clip(n)->timeline();
    ASSERT_EQ(names(test::allLayers(timeline)), (std::vector<std::u16string>{u"Layer 1"}));
    EXPECT_EQ(timeline.firstLayer()->clipAt(0)->elements.at(0)->symbolNumber, 1);
  }
  EXPECT_EQ(run.element(u"Layer 1").symbolNumber, 5);
  EXPECT_EQ(run.document.findSymbol(5)->useCount, 1u);
}

TEST(DisplayList, ManyFramesMovie) {
  constexpr uint32_t kFrames = 700, kDepths = 40;
  Import import(test::manyFramesMovie(kFrames, kDepths));
  ASSERT_TRUE(import.run());
  const Scene& scene = import.scene();
  EXPECT_EQ(scene.endFrame(), kFrames);
  // Replaced objects and objects placed again take up their layers: one
  // layer per depth, plus the morph's and the labels'.
  const auto layers = test::allLayers(scene);
  EXPECT_EQ(layers.size(), 1 + kDepths + 1u);
  EXPECT_EQ(layers[0]->name, u"Label Layer 1");
  size_t tweens = 0, masked = 0;
  for (const Layer* layer : layers) {
    uint32_t end = 0;
    for (const auto& clip : layer->clips()) {
      EXPECT_EQ(clip->start, end);
      EXPECT_GE(clip->duration, 1);
      end = clip->endFrame();
      if (clip->tween) {
        ++tweens;
        EXPECT_EQ(clip->duration, 19);
      }
    }
    EXPECT_LE(end, kFrames);
    if (layer->parent()) ++masked;
  }
  EXPECT_EQ(tweens, kFrames / 64);
  EXPECT_EQ(masked, kDepths / 4);
}

}  // namespace
}  // namespace orvex
