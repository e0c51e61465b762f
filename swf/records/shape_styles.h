// The fill and line styles of DefineShape 1 to 4 and DefineMorphShape 1
// and 2.
#pragma once

#include <cstdint>
#include <memory>

#include "model/fill.h"
#include "model/shape.h"
#include "model/stroke.h"

namespace orvex {

class SwfConverter;

// FILLSTYLEARRAY and LINESTYLEARRAY of a DefineShape `version` (1 to 4)
// into `shape`. False when a read failed or a fill style has an unknown
// type.
bool readShapeStyles(SwfConverter& converter, uint8_t version, Shape& shape);

// MORPHFILLSTYLEARRAY and MORPHLINESTYLEARRAY of a DefineMorphShape
// `version` (1 or 2): each style yields a start style for `start` and an
// end style for `end`. False as for readShapeStyles.
bool readMorphStyles(SwfConverter& converter, uint8_t version, Shape& start, Shape& end);

// One FILLSTYLE; null for an unknown type. Bitmap fills count a use of
// their bitmap.
std::unique_ptr<Fill> readFillStyle(SwfConverter& converter, uint8_t version);
// One LINESTYLE (LINESTYLE2 for version 4).
std::unique_ptr<Stroke> readLineStyle(SwfConverter& converter, uint8_t version);

}  // namespace orvex
