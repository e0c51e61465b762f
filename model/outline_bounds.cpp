#include "model/outline_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvex {
namespace {

struct Extent {
  double minX = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();

  void add(double x, double y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  bool empty() const { return minX > maxX; }
};

// The extreme value on one axis of the curve p0 -> p2 with control point
// p1, between the end points, if it has one there.
bool curveExtreme(double p0, double p1, double p2, double& value) {
  const double denominator = p0 - 2 * p1 + p2;
  if (denominator == 0) return false;
  const double t = (p0 - p1) / denominator;
  if (t <= 0 || t >= 1) return false;
  value = (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2;
  return true;
}

int32_t toTwips(double v, bool up) {
  const double rounded = up ? std::ceil(v) : std::floor(v);
  return static_cast<int32_t>(std::clamp(rounded, double(INT32_MIN), double(INT32_MAX)));
}

}  // namespace

Rect outlineBounds(const ShapeRecordArray& records) {
  Extent extent;
  // The pen in doubles: deltas of many edges add up beyond 32 bits.
  double x = 0, y = 0;
  for (const ShapeRecord& record : records) {
    if (record.isStraightEdge()) {
      extent.add(x, y);
      x += record.x;
      y += record.y;
      extent.add(x, y);
    } else if (record.isCurvedEdge()) {
      const double controlX = x + record.x, controlY = y + record.y;
      const double anchorX = controlX + record.anchorDx, anchorY = controlY + record.anchorDy;
      extent.add(x, y);
      extent.add(anchorX, anchorY);
      double v;
      if (curveExtreme(x, controlX, anchorX, v)) extent.add(v, y);  // y is within the extent already
      if (curveExtreme(y, controlY, anchorY, v)) extent.add(x, v);
      x = anchorX;
      y = anchorY;
    } else if (record.kind & ShapeRecord::kMoveTo) {
      x = record.x;
      y = record.y;
    }
  }
  if (extent.empty()) return Rect{};
  return Rect{toTwips(extent.minX, false), toTwips(extent.maxX, true), toTwips(extent.minY, false),
              toTwips(extent.maxY, true)};
}

}  // namespace orvex
