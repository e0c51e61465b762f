// Giving the end shape of a morph the style changes of its start shape.
#pragma once

#include "model/shape.h"

namespace orvex {

// The end edges of a morph shape carry only move-to records: every style
// change of the start shape is copied to the same place among the end
// shape's edges, onto the end shape's move-to there or as a record of its
// own in front of the matching edge.
void alignMorphEnd(const Shape& start, Shape& end);

}  // namespace orvex
