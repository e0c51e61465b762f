// Edges of shape records as points: what morphs and shape tweens compute.
#pragma once

#include <cstdint>

#include "model/primitives.h"
#include "model/shape.h"

namespace orvex {

// Coordinates wrap around like the 32-bit values they are stored in, so a
// hostile run of edges cannot overflow.
inline int32_t wrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The edge `r` drawn from `pen` as a quadratic curve: a straight edge gets
// its midpoint as control point (each coordinate (pen + anchor) / 2,
// rounded towards zero).
inline void edgeAsCurve(const Point& pen, const ShapeRecord& r, Point& control, Point& anchor) {
  if (r.isCurvedEdge()) {
    control = {wrapAdd(pen.x, r.x), wrapAdd(pen.y, r.y)};
    anchor = {wrapAdd(control.x, r.anchorDx), wrapAdd(control.y, r.anchorDy)};
  } else {
    anchor = {wrapAdd(pen.x, r.x), wrapAdd(pen.y, r.y)};
    control = {static_cast<int32_t>((int64_t{pen.x} + anchor.x) / 2), static_cast<int32_t>((int64_t{pen.y} + anchor.y) / 2)};
  }
}

}  // namespace orvex
