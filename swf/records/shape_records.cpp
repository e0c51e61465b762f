/*
 * Decodes one SHAPERECORD bit by bit. The first bit tells an edge record from a style-change
 * record. The result tells the caller whether a read failed, the end record was reached, a style
 * change asks for new style arrays, or a plain record was read. Callers pass the current fill and
 * line index widths and loop until End or Failed.
 */
#include "swf/records/shape_records.h"

namespace orvex {

ShapeRecordRead readShapeRecord(SwfReader& r, unsigned fillBits, unsigned lineBits, ShapeRecord& record) {
  // Resets the record, so fields that a style change leaves unset keep their defaults rather than
  // values from the previous record.
  record = ShapeRecord();
  if (r.readBits(1)) {
    // Edge: StraightFlag, NumBits (the deltas are NumBits + 2 wide).
    const bool straight = r.readBits(1);
    // For example, a NumBits of 3 makes each delta 5 bits wide.
    const unsigned n = r.readBits(4) + 2;
    if (!straight) {
      const int32_t controlDx = r.readSignedBits(n);
      const int32_t controlDy = r.readSignedBits(n);
      const int32_t anchorDx = r.readSignedBits(n);
      const int32_t anchorDy = r.readSignedBits(n);
      record = ShapeRecord::curvedEdge(controlDx, controlDy, anchorDx, anchorDy);
    } else if (r.readBits(1)) {  // general line
      const int32_t dx = r.readSignedBits(n);
      const int32_t dy = r.readSignedBits(n);
      record = ShapeRecord::straightEdge(dx, dy);
    } else if (r.readBits(1)) {  // vertical
      record = ShapeRecord::straightEdge(0, r.readSignedBits(n));
    } else {
      record = ShapeRecord::straightEdge(r.readSignedBits(n), 0);
    }
    // The error code is tested once, after all the bits, because a failed read sets it and stays
    // set.
    return r.errorCode() == kNoError ? ShapeRecordRead::Record : ShapeRecordRead::Failed;
  }

  // Style change: StateNewStyles, StateLineStyle, StateFillStyle1,
  // StateFillStyle0, StateMoveTo; all clear is the end record.
  const uint32_t flags = r.readBits(5);
  if (r.errorCode() != kNoError) return ShapeRecordRead::Failed;
  // All five flags clear marks the end of the shape.
  if (flags == 0) return ShapeRecordRead::End;
  const bool newStyles = flags & 0x10;
  uint8_t kind = 0;
  if (flags & 0x01) {
    const unsigned n = r.readBits(5);
    record.x = r.readSignedBits(n);
    record.y = r.readSignedBits(n);
    kind |= ShapeRecord::kMoveTo;
  }
  if (flags & 0x02) {
    record.fillStyle0 = static_cast<uint16_t>(r.readBits(fillBits));
    kind |= ShapeRecord::kFillStyle0;
  }
  if (flags & 0x04) {
    record.fillStyle1 = static_cast<uint16_t>(r.readBits(fillBits));
    kind |= ShapeRecord::kFillStyle1;
  }
  if (flags & 0x08) {
    record.lineStyle = static_cast<uint16_t>(r.readBits(lineBits));
    kind |= ShapeRecord::kLineStyle;
  }
  record.kind = kind;
  if (r.errorCode() != kNoError) return ShapeRecordRead::Failed;
  // NewStyles is returned only after this record's own fields have been read; reading the new
  // style arrays is left to the caller.
  return newStyles ? ShapeRecordRead::NewStyles : ShapeRecordRead::Record;
}

}  // namespace orvex
