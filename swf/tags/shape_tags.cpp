// DefineShape, DefineShape2, DefineShape3 and DefineShape4: graphic symbols
// whose timeline holds the shape.
#include "model/document.h"
#include "model/movie_clip.h"
#include "resources/string_ids.h"
#include "swf/records/shape_records.h"
#include "swf/records/shape_styles.h"
#include "swf/swf_converter.h"
#include "swf/tags/tag_handlers.h"

namespace orvex::tags {
namespace {

// Puts a new layer with one frame holding an empty shape on top of
// `timeline` and returns the shape.
Shape& addShapeLayer(Timeline& timeline, int32_t number, const Rect& bounds) {
  Layer* layer = timeline.prependLayer(std::make_unique<Layer>(String::formatEntry(ids::kLayerName, number)));
  FrameClip* clip = layer->appendClip(1);
  clip->setShape(std::make_unique<Shape>(bounds));
  return *clip->shape;
}

}  // namespace

bool defineShape(SwfConverter& converter, SwfPlayList&, uint8_t version) {
  // ShapeId (u16), ShapeBounds (RECT).
  const uint16_t shapeId = converter.readU16();
  if (converter.errorCode() != kNoError) return false;
  const LibraryNumber number = converter.registerCharacter(shapeId);
  const Rect bounds = converter.readRect();
  Document& document = converter.document();
  if (number == 0 || converter.errorCode() != kNoError || document.findSymbol(number)) return false;

  auto symbol = std::make_unique<MovieClip>(SymbolKind::Graphic, String::formatEntry(ids::kSymbolName, number));
  symbol->setTimeline(std::make_unique<Timeline>());
  Timeline& timeline = *symbol->timeline();
  document.addSymbol(number, std::move(symbol));
  int32_t layers = 1;
  Shape* shape = &addShapeLayer(timeline, layers, bounds);

  if (version == 4) {
    // EdgeBounds (RECT), then UB[5] reserved, UsesFillWindingRule,
    // UsesNonScalingStrokes, UsesScalingStrokes: not kept.
    converter.readRect();
    converter.readBits(8);
  }
  if (!readShapeStyles(converter, version, *shape)) return false;
  unsigned fillBits = converter.readBits(4);
  unsigned lineBits = converter.readBits(4);

  for (;;) {
    ShapeRecord record;
    switch (readShapeRecord(converter, fillBits, lineBits, record)) {
      case ShapeRecordRead::Failed:
        return false;
      case ShapeRecordRead::End:
        return converter.errorCode() == kNoError;
      case ShapeRecordRead::NewStyles:
        // The records from here on draw with new style arrays: they go to a
        // shape of their own on a new layer on top.
        shape = &addShapeLayer(timeline, ++layers, bounds);
        if (!readShapeStyles(converter, version, *shape)) return false;
        fillBits = converter.readBits(4);
        lineBits = converter.readBits(4);
        shape->addRecord(record);
        break;
      case ShapeRecordRead::Record:
        shape->addRecord(record);
        break;
    }
  }
}

}  // namespace orvex::tags
