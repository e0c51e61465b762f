/*
 * Deep-copies a shape and inserts records at a clamped position.
 */
#include "model/shape.h"

#include <algorithm>

namespace orvex {

Shape::Shape(const Shape& other) : bounds(other.bounds), records(other.records) {
  fills.reserve(other.fills.size());
  // Each style is cloned, so the copy shares none; null entries stay null.
  for (const auto& fill : other.fills) fills.push_back(fill ? fill->clone() : nullptr);
  strokes.reserve(other.strokes.size());
  for (const auto& stroke : other.strokes) strokes.push_back(stroke ? stroke->clone() : nullptr);
}

void Shape::insertRecord(size_t position, const ShapeRecord& record) {
  // A position past the end appends.
  records.insert(records.begin() + static_cast<std::ptrdiff_t>(std::min(position, records.size())), record);
}

}  // namespace orvex
