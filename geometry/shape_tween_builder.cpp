/*
 * Pairs the edges of a morph's start and end shapes into a shape tween. A Pen for each side tracks
 * its position and its stroke and fill indices as non-edge records pass. Each pair of edges
 * becomes one MorphCurves of absolute points, appended to the open MorphSegment. A segment records
 * both pens' starting points and styles when it opens.
 */
#include "geometry/shape_tween_builder.h"

#include "geometry/edge_geometry.h"

namespace orvex {
namespace {

// The drawing state of one side of the morph.
struct Pen {
  Point at;
  uint16_t stroke = 0;
  uint16_t fill = 0;

  void change(const ShapeRecord& r) {
    if (r.kind & ShapeRecord::kMoveTo) at = {r.x, r.y};
    if (r.kind & ShapeRecord::kLineStyle) stroke = r.lineStyle;
    // Only one fill index is kept, and fillStyle0 wins when a record sets both.
    if (r.kind & ShapeRecord::kFillStyle0)
      fill = r.fillStyle0;
    else if (r.kind & ShapeRecord::kFillStyle1)
      fill = r.fillStyle1;
  }

  // The edge as a quadratic curve from the pen; moves the pen to the
  // anchor.
  void draw(const ShapeRecord& r, Point& control, Point& anchor) {
    edgeAsCurve(at, r, control, anchor);
    at = anchor;
  }
};

}  // namespace

std::unique_ptr<ShapeTween> buildShapeTween(const Shape& start, const Shape& end) {
  auto tween = std::make_unique<ShapeTween>();
  const ShapeRecordArray& a = start.records;
  const ShapeRecordArray& b = end.records;
  Pen penA, penB;
  MorphSegment* segment = nullptr;
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (!a[i].isEdge()) {
      penA.change(a[i++]);
      // Only a start-shape record closes the segment; end-shape records just update penB.
      segment = nullptr;
      continue;
    }
    if (!b[j].isEdge()) {
      penB.change(b[j++]);
      continue;
    }
    // The segment pointer is used only until the next emplace_back, and that happens only after it
    // was reset, so it never points at a moved element.
    if (!segment) {
      segment = &tween->segments.emplace_back();
      segment->startPointA = penA.at;
      segment->startPointB = penB.at;
      segment->strokeIndex1 = penA.stroke;
      segment->strokeIndex2 = penB.stroke;
      segment->fillIndex1 = penA.fill;
      segment->fillIndex2 = penB.fill;
    }
    MorphCurves& curve = segment->curves.emplace_back();
    penA.draw(a[i++], curve.controlPointA, curve.anchorPointA);
    penB.draw(b[j++], curve.controlPointB, curve.anchorPointB);
  }
  return tween;
}

}  // namespace orvex
