// The shape tween between the start and end shapes of a morph shape.
#pragma once

#include <memory>

#include "model/shape.h"
#include "model/tween.h"

namespace orvex {

// Walks both record lists together: every pair of edges becomes one
// quadratic curve in each shape, and a style change of the start shape
// opens a new segment. Records left over on the longer side are ignored.
std::unique_ptr<ShapeTween> buildShapeTween(const Shape& start, const Shape& end);

}  // namespace orvex
