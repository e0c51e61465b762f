/*
 * Builds SWF tag bodies and whole movies with SwfWriter: a square shape, a growing square morph,
 * and PlaceObject2 bodies from place. These are put into tag streams that buildMovie wraps.
 * manyFramesMovie derives each frame's placements, replacements, removals, morph ratios and labels
 * from the frame number alone. It keeps only one depth that is currently removed, so that depth
 * can be placed again later.
 */
#include "tests/support/movie_generators.h"

#include <string>

#include "swf/tag_codes.h"

namespace orvex::test {
namespace {

// PlaceObject2 with the given character (0: none) and a translation.
SwfWriter place(uint16_t depth, uint16_t character, int32_t x, int32_t y, uint16_t clipDepth = 0) {
  SwfWriter body;
  // 0x04 (matrix) is always set. 0x02 means a character follows and 0x40 a clip depth. 0x01 (move)
  // is set without a character, so character 0 moves whatever is at the depth.
  uint8_t flags = 0x04;
  if (character) flags |= 0x02;
  if (clipDepth) flags |= 0x40;
  if (!character) flags |= 0x01;
  // The fields are written in the order their flags dictate: depth, character, matrix, clip depth.
  body.u8(flags).u16(depth);
  if (character) body.u16(character);
  body.matrix(Matrix{.translateX = x, .translateY = y});
  if (clipDepth) body.u16(clipDepth);
  return body;
}

}  // namespace

SwfWriter squareShape(uint16_t id, int32_t size, const Color& color) {
  SwfWriter body;
  body.u16(id).rect({0, size, 0, size});
  body.u8(1).u8(0x00).rgb(color);  // one solid fill
  body.u8(0);                      // no line style
  // One bit indexes the single fill style; no bits are needed for line styles.
  body.bits(1, 4).bits(0, 4);
  body.styleChange({.moveTo = Point{0, 0}, .fill1 = 1}, 1, 0);
  // The four edges return to the start point, closing the square.
  body.straightEdge(size, 0).straightEdge(0, size).straightEdge(-size, 0).straightEdge(0, -size);
  body.endShape();
  return body;
}

SwfWriter growingSquareMorph(uint16_t id, int32_t size, const Color& from, const Color& to) {
  SwfWriter startEdges;
  startEdges.bits(1, 4).bits(0, 4);
  startEdges.styleChange({.moveTo = Point{0, 0}, .fill0 = 1}, 1, 0);
  startEdges.straightEdge(size, 0).straightEdge(0, size).straightEdge(-size, 0).straightEdge(0, -size);
  startEdges.endShape();
  SwfWriter endEdges;
  endEdges.bits(1, 4).bits(0, 4);
  // The end edges carry no fill change; only the start record sets the style.
  endEdges.styleChange({.moveTo = Point{0, 0}}, 1, 0);
  endEdges.straightEdge(2 * size, 0).straightEdge(0, 2 * size).straightEdge(-2 * size, 0).straightEdge(0, -2 * size);
  endEdges.endShape();

  SwfWriter styles;
  styles.u8(1).u8(0x00).rgba(from).rgba(to);  // one solid morph fill
  styles.u8(0);                               // no line style
  SwfWriter body;
  body.u16(id).rect({0, size, 0, size}).rect({0, 2 * size, 0, 2 * size});
  // This offset counts the bytes from after itself to the end edges: the styles plus the start
  // edges.
  body.u32(static_cast<uint32_t>(styles.size() + startEdges.size()));
  body.bytes(styles.data()).bytes(startEdges.data()).bytes(endEdges.data());
  return body;
}

Bytes oneFrameMovie() {
  SwfWriter tags;
  tags.tag(9, SwfWriter().rgb({255, 0, 0, 255}));  // SetBackgroundColor
  tags.tag(1, Bytes{});                            // ShowFrame
  tags.endTag();
  return buildMovie({}, tags);
}

Bytes manyFramesMovie(uint32_t frames, uint32_t depths) {
  constexpr uint16_t kShapeA = 1, kShapeB = 2, kMorph = 3;
  const auto lastDepth = static_cast<uint16_t>(depths);
  // With depths = 40, the clip depth is 11, so the mask at depth 1 covers depths 2 to 11.
  const auto maskedDepths = static_cast<uint16_t>(1 + depths / 4);
  SwfWriter tags;
  tags.tag(kTagSetBackgroundColor, SwfWriter().rgb({255, 255, 255, 255}));
  tags.tag(kTagDefineShape, squareShape(kShapeA, 200, {200, 0, 0, 255}));
  tags.tag(kTagDefineShape, squareShape(kShapeB, 300, {0, 0, 200, 255}));
  tags.tag(kTagDefineMorphShape, growingSquareMorph(kMorph, 100, {0, 200, 0, 255}, {0, 0, 0, 128}));

  tags.tag(kTagPlaceObject2, place(1, kShapeB, 0, 0, maskedDepths));
  for (uint16_t d = 2; d <= lastDepth; ++d) tags.tag(kTagPlaceObject2, place(d, kShapeA, d * 20, d * 10));
  tags.tag(kTagShowFrame, Bytes());

  constexpr uint32_t kMovedPerFrame = 8;
  uint16_t removed = 0;  // depth removed 5 frames ago, to be placed again
  for (uint32_t f = 1; f < frames; ++f) {
    for (uint32_t k = 0; k < kMovedPerFrame; ++k) {
      // Moves cycle through depths 2 to `depths`; depths must be at least 2, or the modulo divides
      // by zero. With depths = 10 and f = 1, k = 0..7 gives depths 10, 2, 3, ..., 8.
      const auto d = static_cast<uint16_t>(2 + (f * kMovedPerFrame + k) % (depths - 1));
      // The removed depth is empty, so a move there is skipped.
      if (d == removed) continue;
      tags.tag(kTagPlaceObject2, place(d, 0, static_cast<int32_t>(f % 1000), static_cast<int32_t>(k * 10)));
    }
    if (f % 16 == 0) {
      const auto d = static_cast<uint16_t>(2 + (f / 16) % (depths - 1));
      if (d != removed) tags.tag(kTagPlaceObject2, place(d, (f / 16) % 2 ? kShapeB : kShapeA, 0, 0));
    }
    // Only one depth is removed at a time. It is removed when f % 32 == 0 and put back at (40, 40)
    // five frames later. At f = 32 the removed depth is 2 + 7 % (depths - 1).
    if (f % 32 == 0 && !removed) {
      removed = static_cast<uint16_t>(2 + (f / 32 * 7) % (depths - 1));
      tags.tag(kTagRemoveObject2, SwfWriter().u16(removed));
    } else if (f % 32 == 5 && removed) {
      tags.tag(kTagPlaceObject2, place(removed, kShapeA, 40, 40));
      removed = 0;
    }
    // The morph plays as published: its ratio climbs from 0 to 65535 over
    // its 20 frames.
    if (f % 64 == 0) tags.tag(kTagPlaceObject2, place(static_cast<uint16_t>(lastDepth + 1), kMorph, 0, 0));
    // f >= 64 skips frames 1 to 19, which come before the first placement at f = 64.
    if (f % 64 > 0 && f % 64 < 20 && f >= 64) {
      // At f % 64 = 1 the ratio is 65544 / 19 = 3449, and at 19 it is 65535; 0x11 is move plus
      // ratio.
      const auto ratio = static_cast<uint16_t>((65535 * (f % 64) + 9) / 19);
      tags.tag(kTagPlaceObject2, SwfWriter().u8(0x11).u16(static_cast<uint16_t>(lastDepth + 1)).u16(ratio));
    }
    if (f % 64 == 20) tags.tag(kTagRemoveObject2, SwfWriter().u16(static_cast<uint16_t>(lastDepth + 1)));
    if (f % 100 == 0) tags.tag(kTagFrameLabel, SwfWriter().string("frame" + std::to_string(f)));
    tags.tag(kTagShowFrame, Bytes());
  }
  tags.endTag();
  // The frame count is cast to 16 bits, so frames above 65535 wrap.
  return buildMovie(MovieHeader{.frameCount = static_cast<uint16_t>(frames)}, tags);
}

}  // namespace orvex::test
