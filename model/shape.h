// A vector shape in the file's own terms: fill and line styles, and the
// shape records that draw with them. Records name styles by 1-based
// position in the lists; 0 means none.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/fill.h"
#include "model/primitives.h"
#include "model/stroke.h"

namespace orvex {

// One decoded SHAPERECORD. Edges hold deltas from the pen; a style change
// holds an absolute move-to point and the style indexes it selects.
struct ShapeRecord {
  static constexpr uint8_t kEdge = 0x80;
  static constexpr uint8_t kStraight = 0x40;   // with kEdge; clear: curved
  static constexpr uint8_t kMoveTo = 0x08;     // style change bits
  static constexpr uint8_t kFillStyle0 = 0x04;
  static constexpr uint8_t kFillStyle1 = 0x02;
  static constexpr uint8_t kLineStyle = 0x01;

  static ShapeRecord straightEdge(int32_t dx, int32_t dy) { return {kEdge | kStraight, dx, dy, 0, 0, 0, 0, 0}; }
  static ShapeRecord curvedEdge(int32_t controlDx, int32_t controlDy, int32_t anchorDx, int32_t anchorDy) {
    return {kEdge, controlDx, controlDy, anchorDx, anchorDy, 0, 0, 0};
  }
  // `kind` is a combination of the style change bits; the values of the
  // bits that are not set are stored as given (normally 0).
  static ShapeRecord styleChange(uint8_t kind, int32_t moveX, int32_t moveY, uint16_t fillStyle0, uint16_t fillStyle1,
                                 uint16_t lineStyle) {
    return {kind, moveX, moveY, 0, 0, fillStyle0, fillStyle1, lineStyle};
  }

  bool isEdge() const { return kind & kEdge; }
  bool isStraightEdge() const { return (kind & (kEdge | kStraight)) == (kEdge | kStraight); }
  bool isCurvedEdge() const { return (kind & (kEdge | kStraight)) == kEdge; }

  uint8_t kind = 0;
  // Straight edge: dx, dy. Curved edge: control dx, dy (from the pen).
  // Style change: move-to x, y.
  int32_t x = 0;
  int32_t y = 0;
  // Curved edge: anchor dx, dy (from the control point).
  int32_t anchorDx = 0;
  int32_t anchorDy = 0;
  uint16_t fillStyle0 = 0;
  uint16_t fillStyle1 = 0;
  uint16_t lineStyle = 0;

  friend bool operator==(const ShapeRecord&, const ShapeRecord&) = default;
};

using FillArray = std::vector<std::unique_ptr<Fill>>;
using StrokeArray = std::vector<std::unique_ptr<Stroke>>;
using ShapeRecordArray = std::vector<ShapeRecord>;

class Shape {
 public:
  explicit Shape(const Rect& bounds) : bounds(bounds) {}
  virtual ~Shape() = default;
  // Deep copy: every fill, stroke and record.
  Shape(const Shape& other);
  Shape& operator=(const Shape&) = delete;
  std::unique_ptr<Shape> clone() const { return std::make_unique<Shape>(*this); }

  void addFill(std::unique_ptr<Fill> fill) { fills.push_back(std::move(fill)); }
  void addStroke(std::unique_ptr<Stroke> stroke) { strokes.push_back(std::move(stroke)); }
  void addRecord(const ShapeRecord& record) { records.push_back(record); }
  // The records from `position` on move back by one.
  void insertRecord(size_t position, const ShapeRecord& record);

  Rect bounds;  // of the defining tag; not printed
  FillArray fills;
  StrokeArray strokes;
  ShapeRecordArray records;  // drawing order
};

}  // namespace orvex
