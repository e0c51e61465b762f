// DefineMorphShape and DefineMorphShape2: a start and an end shape with
// parallel styles, kept by the converter until an instance of the morph
// is shown.
#include <algorithm>

#include "geometry/morph_alignment.h"
#include "swf/records/shape_records.h"
#include "swf/records/shape_styles.h"
#include "swf/swf_converter.h"
#include "swf/tags/tag_handlers.h"

namespace orvex::tags {
namespace {

// NumFillBits, NumLineBits and the records of one shape, up to the end
// record or the reader's limit. New-styles flags are not part of morph
// shapes and are ignored.
bool readMorphEdges(SwfConverter& converter, Shape& shape) {
  if (converter.remaining() == 0) return true;
  const unsigned fillBits = converter.readBits(4);
  const unsigned lineBits = converter.readBits(4);
  while (converter.remaining() > 0) {
    ShapeRecord record;
    switch (readShapeRecord(converter, fillBits, lineBits, record)) {
      case ShapeRecordRead::Failed:
        return false;
      case ShapeRecordRead::End:
        return true;
      case ShapeRecordRead::NewStyles:
      case ShapeRecordRead::Record:
        shape.addRecord(record);
        break;
    }
  }
  return converter.errorCode() == kNoError;
}

}  // namespace

bool defineMorphShape(SwfConverter& converter, SwfPlayList&, uint8_t version) {
  // CharacterId (u16), StartBounds (RECT), EndBounds (RECT).
  const uint16_t characterId = converter.readU16();
  if (converter.errorCode() != kNoError) return false;
  const LibraryNumber number = converter.registerCharacter(characterId);
  const Rect startBounds = converter.readRect();
  const Rect endBounds = converter.readRect();
  if (number == 0 || converter.errorCode() != kNoError) return false;
  auto owned = std::make_unique<MorphPair>();
  owned->start = std::make_unique<Shape>(startBounds);
  owned->end = std::make_unique<Shape>(endBounds);
  MorphPair& pair = *owned;
  converter.addMorph(number, std::move(owned));

  if (version == 2) {
    // StartEdgeBounds, EndEdgeBounds (RECT), then a byte of reserved bits,
    // UsesNonScalingStrokes and UsesScalingStrokes: not kept.
    converter.readRect();
    converter.readRect();
    converter.readU8();
  }
  // Offset (u32): the end edges start that many bytes after this field; 0
  // means there are none. An offset past the tag ends at the tag.
  const uint32_t offset = converter.readU32();
  const uint32_t tagEnd = converter.limit();
  const uint32_t endEdges = offset == 0 ? tagEnd : static_cast<uint32_t>(std::min<uint64_t>(uint64_t{converter.consumed()} + offset, tagEnd));
  if (!readMorphStyles(converter, version, *pair.start, *pair.end)) return false;

  converter.setLimit(std::max(endEdges, converter.consumed()));
  const bool startRead = readMorphEdges(converter, *pair.start);
  converter.setLimit(tagEnd);
  if (!startRead) return false;
  // The end edges start on a byte boundary; whatever the start edges left
  // before them is padding.
  converter.alignToByte();
  if (converter.consumed() < endEdges) converter.skip(endEdges - converter.consumed());
  if (!readMorphEdges(converter, *pair.end)) return false;
  alignMorphEnd(*pair.start, *pair.end);
  return converter.errorCode() == kNoError;
}

}  // namespace orvex::tags
