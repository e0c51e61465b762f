#include "swf/records/glyph_outline.h"

#include <algorithm>

#include "swf/records/shape_records.h"

namespace orvex {
namespace {

int32_t scaled(int32_t v) { return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} * 20, INT32_MIN, INT32_MAX)); }

}  // namespace

bool readGlyphOutline(SwfReader& reader, FontEntity& glyph, uint8_t variant) {
  const unsigned fillBits = reader.readBits(4);
  const unsigned lineBits = reader.readBits(4);
  const bool scale = variant < 3;
  for (;;) {
    ShapeRecord record;
    // A glyph has no style arrays: a record that asks for new ones is
    // taken as a plain style change.
    const ShapeRecordRead result = readShapeRecord(reader, fillBits, lineBits, record);
    if (result == ShapeRecordRead::Failed) return false;
    if (result == ShapeRecordRead::End) break;
    if (scale) {
      record.x = scaled(record.x);
      record.y = scaled(record.y);
      record.anchorDx = scaled(record.anchorDx);
      record.anchorDy = scaled(record.anchorDy);
    }
    glyph.addRecord(record);
  }
  reader.alignToByte();
  return reader.errorCode() == kNoError;
}

}  // namespace orvex
