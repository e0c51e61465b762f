// SHAPERECORDs: the edges and style changes of a shape, bit-packed.
#pragma once

#include "model/shape.h"
#include "swf/swf_reader.h"

namespace orvex {

enum class ShapeRecordRead {
  Record,     // an edge or a style change
  NewStyles,  // a style change that also starts new style arrays (they follow)
  End,        // the end record
  Failed,     // a read error
};

// Reads the next record. Style indexes are `fillBits` and `lineBits` wide.
ShapeRecordRead readShapeRecord(SwfReader& reader, unsigned fillBits, unsigned lineBits, ShapeRecord& record);

}  // namespace orvex
