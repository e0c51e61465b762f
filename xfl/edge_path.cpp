// The "Edge" elements of a shape: runs of edges drawn with one style triple
// (fill style 0, fill style 1, line style), each as a path text of absolute
// twip coordinates: "!x y" moves to a point, "|x y" draws a line to it and
// "[cx cy x y" a quadratic curve through control point (cx, cy).
//
// The shape records hold edges as deltas from the pen and style changes as
// absolute move-to points. A style change only takes effect at the next
// edge, so that changes without edges after them draw nothing.
#include "xfl/xfl_dom_writer.h"

namespace orvex {
namespace {

// Coordinates add up as the record deltas come; a hostile shape can run
// them past the 32-bit range, where they wrap as the file's own 32-bit
// arithmetic would.
// A run of edges longer than this is split into several "Edge" elements
// with the same styles (the next one starting with a move to where the
// last one ended), so that no single path text grows without bound.
constexpr int32_t kMaxPathLength = 1 << 20;

int32_t add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

struct StyleTriple {
  uint16_t fill0 = 0;
  uint16_t fill1 = 0;
  uint16_t line = 0;
  friend bool operator==(const StyleTriple&, const StyleTriple&) = default;
};

}  // namespace

bool XflDOMWriter::writeEdges(const ShapeRecordArray& records) {
  String path;
  Point current;  // where the path is
  Point pen;      // where the next edge starts
  StyleTriple style;
  StyleTriple pendingStyle;
  bool pending = false;

  auto writeEdge = [&] {
    openElement(u"Edge");
    if (style.fill0) formatAttribute(u"fillStyle0", u"%d", style.fill0);
    if (style.fill1) formatAttribute(u"fillStyle1", u"%d", style.fill1);
    if (style.line) formatAttribute(u"strokeStyle", u"%d", style.line);
    attribute(u"edges", path);
    closeElement();
    path.release();
  };

  for (const ShapeRecord& record : records) {
    if (!ok()) return false;
    if (!record.isEdge()) {
      if (record.kind & ShapeRecord::kFillStyle0) pendingStyle.fill0 = record.fillStyle0;
      if (record.kind & ShapeRecord::kFillStyle1) pendingStyle.fill1 = record.fillStyle1;
      if (record.kind & ShapeRecord::kLineStyle) pendingStyle.line = record.lineStyle;
      if (record.kind & ShapeRecord::kMoveTo) pen = {record.x, record.y};
      pending = true;
      continue;
    }
    if (pending) {
      if (pendingStyle != style) {
        if (!path.empty()) writeEdge();
        style = pendingStyle;
      }
      if (pen != current) {
        path.appendFormat(u"!%d %d", pen.x, pen.y);
        current = pen;
      }
      pending = false;
    }
    if (path.empty()) path.appendFormat(u"!%d %d", current.x, current.y);
    if (record.isStraightEdge()) {
      current = {add(current.x, record.x), add(current.y, record.y)};
      path.appendFormat(u"|%d %d", current.x, current.y);
    } else {
      const Point control{add(current.x, record.x), add(current.y, record.y)};
      const Point anchor{add(control.x, record.anchorDx), add(control.y, record.anchorDy)};
      path.appendFormat(u"[%d %d %d %d", control.x, control.y, anchor.x, anchor.y);
      current = anchor;
    }
    pen = current;
    if (path.length() >= kMaxPathLength) writeEdge();
  }
  if (!path.empty()) writeEdge();
  return ok();
}

}  // namespace orvex
