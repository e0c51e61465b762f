// The area that shape records draw over.
#pragma once

#include "model/primitives.h"
#include "model/shape.h"

namespace orvex {

// The smallest rectangle holding every edge of `records`, curves included
// (a quadratic curve bulges past its end points towards its control point,
// but never as far as the control point itself). Moves without edges do not
// count. All zero when there are no edges. Twips, rounded outwards.
Rect outlineBounds(const ShapeRecordArray& records);

}  // namespace orvex
