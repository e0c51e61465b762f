// The shape a morph shape shows at a ratio, and a shape seen through the
// matrix and colour transform of its placement.
#pragma once

#include <cstdint>
#include <memory>

#include "model/primitives.h"
#include "model/shape.h"

namespace orvex {

// The start and end shapes of a morph shape, with parallel style lists.
struct MorphPair {
  std::unique_ptr<Shape> start;
  std::unique_ptr<Shape> end;
};

// The morph at `ratio` / 65535 of the way from its start shape to its end
// shape: edges, fill and stroke colours, widths, gradient and bitmap
// matrices and gradient stops move in a straight line. Ratio 0 is a copy of
// the start shape and 65535 of the (aligned) end shape. The edges pair up as
// in a shape tween; a straight edge paired with a curved one becomes a
// curve. Records left over on the longer side are not drawn.
std::unique_ptr<Shape> interpolateMorph(const MorphPair& morph, uint16_t ratio);

// Draws `shape` through `matrix` and `transform`: every point, gradient
// and bitmap matrix and the bounds are mapped, stroke widths scaled as the
// strokes' scale modes say, and the colours of fills and strokes
// transformed (bitmaps keep theirs). Coordinates are rounded to twips and
// held within 32 bits.
void placeShape(Shape& shape, const Matrix& matrix, const ColorTransform& transform);

}  // namespace orvex
