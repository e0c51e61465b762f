/*
 * Computes the shape a morph shows at a ratio, and maps a shape through its placement.
 * interpolateMorph mixes the bounds, the parallel fill and stroke lists (mixFill, mixStroke) and
 * the record lists (mixRecords), all through mix, which moves a value ratio/65535 of the way from
 * start to end. placeShape maps the records point by point (mapRecords), the bounds by their
 * corners and the fill matrices by composition (Mapping::after), and runs colours through
 * transformColor. It then scales stroke widths. Both rebuild edges as differences of rounded
 * absolute points, so rounding errors do not build up along a path.
 */
#include "geometry/morph_interpolation.h"

#include <algorithm>
#include <cmath>

#include "geometry/edge_geometry.h"

namespace orvex {
namespace {

// The ratio that stands for the end shape. mix divides by it, so ratio 65535 yields b exactly and
// ratio 0 yields a.
constexpr int64_t kFullRatio = 65535;

// a + (b - a) * ratio / 65535, rounded to the nearest value.
int32_t mix(int32_t a, int32_t b, uint16_t ratio) {
  // The difference is taken in 64 bits because b - a can need 33 bits, and its product with the
  // ratio about 49.
  const int64_t span = (int64_t{b} - a) * ratio;
  // Rounds half away from zero for both signs, since integer division truncates towards zero.
  // Example: a = 0, b = 1, ratio 32768 gives span 32768 and (32768 + 32767) / 65535 = 1. With a =
  // 1, b = 0 the span is -32768 and (-32768 - 32767) / 65535 = -1, so the result is 0.
  const int64_t step = span >= 0 ? (span + kFullRatio / 2) / kFullRatio : (span - kFullRatio / 2) / kFullRatio;
  // |step| never exceeds |b - a|, so the result lies between a and b and fits in 32 bits.
  return static_cast<int32_t>(a + step);
}

// Since mix returns a value between a and b, these narrowing casts lose nothing.
uint8_t mix8(uint8_t a, uint8_t b, uint16_t ratio) { return static_cast<uint8_t>(mix(a, b, ratio)); }
uint16_t mix16(uint16_t a, uint16_t b, uint16_t ratio) { return static_cast<uint16_t>(mix(a, b, ratio)); }

Color mixColor(const Color& a, const Color& b, uint16_t ratio) {
  return {mix8(a.red, b.red, ratio), mix8(a.green, b.green, ratio), mix8(a.blue, b.blue, ratio),
          mix8(a.alpha, b.alpha, ratio)};
}

Point mixPoint(const Point& a, const Point& b, uint16_t ratio) { return {mix(a.x, b.x, ratio), mix(a.y, b.y, ratio)}; }

// Every field moves in a straight line on its own, so a turn between the two matrices is not
// followed along an arc.
Matrix mixMatrix(const Matrix& a, const Matrix& b, uint16_t ratio) {
  return {mix(a.scaleX, b.scaleX, ratio),         mix(a.scaleY, b.scaleY, ratio),
          mix(a.rotateSkew0, b.rotateSkew0, ratio), mix(a.rotateSkew1, b.rotateSkew1, ratio),
          mix(a.translateX, b.translateX, ratio),   mix(a.translateY, b.translateY, ratio)};
}

// The start fill moved towards the end fill; both come from one
// MORPHFILLSTYLE, so they are of one kind.
std::unique_ptr<Fill> mixFill(const Fill& a, const Fill& b, uint16_t ratio) {
  // The result starts as a copy of the start fill. Fields not mixed below, and fills whose kinds
  // differ, keep the start's values.
  std::unique_ptr<Fill> out = a.clone();
  if (a.kind != b.kind) return out;
  // Once the kinds match, b is cast to the same class as the copy of a.
  if (auto* solid = dynamic_cast<SolidFill*>(out.get())) {
    solid->color = mixColor(solid->color, static_cast<const SolidFill&>(b).color, ratio);
  } else if (auto* gradient = dynamic_cast<GradientFill*>(out.get())) {
    const auto& end = static_cast<const GradientFill&>(b);
    gradient->matrix = mixMatrix(gradient->matrix, end.matrix, ratio);
    gradient->focalPoint = static_cast<int16_t>(mix(gradient->focalPoint, end.focalPoint, ratio));
    // The stops pair up in order; the ratios stay in order as both lists
    // are sorted.
    gradient->entries.resize(std::min(gradient->entries.size(), end.entries.size()));
    // The resize above dropped the stops past the shorter list, so each index left exists in both
    // lists.
    for (size_t i = 0; i < gradient->entries.size(); ++i) {
      GradientEntry& entry = gradient->entries[i];
      // Example: stop ratios 0 and 255 at morph ratio 32768 give 128.
      entry.ratio = mix8(entry.ratio, end.entries[i].ratio, ratio);
      entry.color = mixColor(entry.color, end.entries[i].color, ratio);
    }
  } else if (auto* bitmap = dynamic_cast<BitmapFill*>(out.get())) {
    // Only the matrix is mixed; everything else stays as copied from the start fill.
    bitmap->matrix = mixMatrix(bitmap->matrix, static_cast<const BitmapFill&>(b).matrix, ratio);
  }
  return out;
}

std::unique_ptr<Stroke> mixStroke(const Stroke& a, const Stroke& b, uint16_t ratio) {
  // The copy keeps the start stroke's other settings, such as its scale modes.
  auto out = a.clone();
  out->width = mix16(a.width, b.width, ratio);
  out->color = mixColor(a.color, b.color, ratio);
  // The fill is mixed only when both strokes have one. Otherwise the copy keeps the start's fill,
  // or its lack of one.
  if (a.fill && b.fill) out->fill = mixFill(*a.fill, *b.fill, ratio);
  return out;
}

// One side of the morph while its records are walked.
struct Side {
  // The absolute position of this side's pen, set by move-tos and by each edge drawn.
  Point pen;
  bool moved = false;  // a move-to since the last edge

  // The edge from the pen as absolute points; moves the pen to the anchor.
  void draw(const ShapeRecord& r, Point& control, Point& anchor) {
    edgeAsCurve(pen, r, control, anchor);
    pen = anchor;
    moved = false;
  }
};

// Pairs the two record lists edge by edge into `out`. Non-edge records are consumed first, a's
// before b's, and each updates its side's pen; a's style bits gather in a pending record. When
// both sides stand at an edge, the pending record is written, with a move-to to the mixed pen if
// one is needed, and then one mixed edge. The loop stops when either list is spent, so trailing
// records of the longer list are dropped, style changes included.
void mixRecords(const ShapeRecordArray& a, const ShapeRecordArray& b, uint16_t ratio, ShapeRecordArray& out) {
  constexpr uint8_t kStyles = ShapeRecord::kFillStyle0 | ShapeRecord::kFillStyle1 | ShapeRecord::kLineStyle;
  Side sa, sb;
  // The pen of the shape being built. Every edge written is relative to it.
  Point at;  // the pen of the shape being built
  // Reset after each write, so style bits gathered over several records go out in one record
  // before the next edge.
  ShapeRecord styles = ShapeRecord::styleChange(0, 0, 0, 0, 0, 0);  // style changes not yet written
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (!a[i].isEdge()) {
      // The start shape's style changes are the shape's; the end shape's
      // copies of them only move its pen.
      const ShapeRecord& r = a[i++];
      if (r.kind & ShapeRecord::kFillStyle0) styles.fillStyle0 = r.fillStyle0;
      if (r.kind & ShapeRecord::kFillStyle1) styles.fillStyle1 = r.fillStyle1;
      if (r.kind & ShapeRecord::kLineStyle) styles.lineStyle = r.lineStyle;
      // Only the kind bits that a sets are added, so a later record that sets just the line style
      // leaves a pending fill change in place.
      styles.kind |= r.kind & kStyles;
      // A move-to marks the side as moved even when it lands where the pen already is.
      if (r.kind & ShapeRecord::kMoveTo) sa = {{r.x, r.y}, true};
      continue;
    }
    if (!b[j].isEdge()) {
      const ShapeRecord& r = b[j++];
      if (r.kind & ShapeRecord::kMoveTo) sb = {{r.x, r.y}, true};
      continue;
    }
    // Where the mixed path stands before this edge pair. Without a move-to on either side it
    // equals `at`, which was mixed the same way from the previous anchors, so no needless move-to
    // is written.
    const Point start = mixPoint(sa.pen, sb.pen, ratio);
    const bool move = sa.moved || sb.moved || start != at;
    // A pending style change is written even without a move, and a move even without a style
    // change. Both go in one record in front of the edge.
    if (styles.kind || move) {
      if (move) {
        styles.kind |= ShapeRecord::kMoveTo;
        styles.x = start.x;
        styles.y = start.y;
        at = start;
      }
      out.push_back(styles);
      styles = ShapeRecord::styleChange(0, 0, 0, 0, 0, 0);
    }
    // The pair stays straight only when both edges are straight. Otherwise both are taken as
    // quadratic curves, a straight one with its midpoint as control, and the controls are mixed
    // too.
    const bool straight = a[i].isStraightEdge() && b[j].isStraightEdge();
    Point controlA, anchorA, controlB, anchorB;
    sa.draw(a[i++], controlA, anchorA);
    sb.draw(b[j++], controlB, anchorB);
    const Point anchor = mixPoint(anchorA, anchorB, ratio);
    if (straight) {
      // Deltas are taken from the built pen `at` rather than summed from the sides' deltas, so the
      // rounding of each mixed anchor does not add up along the path.
      out.push_back(ShapeRecord::straightEdge(wrapSub(anchor.x, at.x), wrapSub(anchor.y, at.y)));
    } else {
      const Point control = mixPoint(controlA, controlB, ratio);
      out.push_back(ShapeRecord::curvedEdge(wrapSub(control.x, at.x), wrapSub(control.y, at.y), wrapSub(anchor.x, control.x),
                                            wrapSub(anchor.y, control.y)));
    }
    at = anchor;
  }
}

// A coordinate computed in double precision, rounded and held in 32 bits.
int32_t toInt32(double v) {
  // NaN fails every comparison, so it would pass through clamp unchanged into llround. It becomes
  // 0 instead.
  if (!(v == v)) return 0;  // NaN
  // Clamping first keeps llround's result within int32, and values past the range saturate.
  // Example: 3e9 becomes 2147483647, and 12.5 rounds to 13 because halves go away from zero.
  return static_cast<int32_t>(std::llround(std::clamp(v, -2147483648.0, 2147483647.0)));
}

// Applies a placement matrix whose scale and skew terms are 16.16 fixed point and whose
// translation is added in the points' own units. It holds only a reference, so it must not outlive
// the matrix.
struct Mapping {
  const Matrix& m;
  // x' = (x·scaleX + y·rotateSkew1)/65536 + translateX and y' = (x·rotateSkew0 + y·scaleY)/65536 +
  // translateY, computed in double so the products cannot overflow. Example: scaleX = scaleY =
  // 131072 (2.0) with translation (100, 0) maps (10, 5) to (120, 10).
  Point map(const Point& p) const {
    return {toInt32((static_cast<double>(p.x) * m.scaleX + static_cast<double>(p.y) * m.rotateSkew1) / 65536.0 + m.translateX),
            toInt32((static_cast<double>(p.x) * m.rotateSkew0 + static_cast<double>(p.y) * m.scaleY) / 65536.0 + m.translateY)};
  }
  // The matrix that first applies `inner`, then this mapping.
  Matrix after(const Matrix& inner) const {
    // The result's linear part is this matrix's [a c; b d] times the inner one, each term divided
    // by 65536 to stay 16.16. The inner translation is mapped by this linear part before this
    // translation is added. With the identity (a = d = 65536, b = c = 0) the inner matrix comes
    // back unchanged.
    const double a = m.scaleX, b = m.rotateSkew0, c = m.rotateSkew1, d = m.scaleY;
    return {toInt32((a * inner.scaleX + c * inner.rotateSkew0) / 65536.0),
            toInt32((b * inner.rotateSkew1 + d * inner.scaleY) / 65536.0),
            toInt32((b * inner.scaleX + d * inner.rotateSkew0) / 65536.0),
            toInt32((a * inner.rotateSkew1 + c * inner.scaleY) / 65536.0),
            toInt32((a * inner.translateX + c * inner.translateY) / 65536.0 + m.translateX),
            toInt32((b * inner.translateX + d * inner.translateY) / 65536.0 + m.translateY)};
  }
};

// Rewrites the records in place. The unmapped pen follows the edges as absolute points, and each
// mapped point is rounded once. Each edge is rewritten as the difference from the previous mapped
// point, so a long run of edges does not drift.
void mapRecords(ShapeRecordArray& records, const Mapping& mapping) {
  Point pen, mapped;  // the pen before and after mapping
  for (ShapeRecord& r : records) {
    if (!r.isEdge()) {
      // A record without a move-to keeps its fields and leaves both pens where they are.
      if (r.kind & ShapeRecord::kMoveTo) {
        pen = {r.x, r.y};
        mapped = mapping.map(pen);
        r.x = mapped.x;
        r.y = mapped.y;
      }
      continue;
    }
    if (r.isStraightEdge()) {
      pen = {wrapAdd(pen.x, r.x), wrapAdd(pen.y, r.y)};
      const Point anchor = mapping.map(pen);
      r.x = wrapSub(anchor.x, mapped.x);
      r.y = wrapSub(anchor.y, mapped.y);
      mapped = anchor;
    } else {
      // A curve's control and anchor are mapped as absolute points. Its anchor delta is then taken
      // from the mapped control, as in the records' own form.
      const Point control{wrapAdd(pen.x, r.x), wrapAdd(pen.y, r.y)};
      pen = {wrapAdd(control.x, r.anchorDx), wrapAdd(control.y, r.anchorDy)};
      const Point c = mapping.map(control), anchor = mapping.map(pen);
      r.x = wrapSub(c.x, mapped.x);
      r.y = wrapSub(c.y, mapped.y);
      r.anchorDx = wrapSub(anchor.x, c.x);
      r.anchorDy = wrapSub(anchor.y, c.y);
      mapped = anchor;
    }
  }
}

// The multiplier is 8.8 fixed point (256 is 1.0). The int arithmetic cannot overflow, and the
// clamp keeps the channel in 0 to 255. Example: value 200, multiplier 128, addend 10 gives
// 200·128/256 + 10 = 110; multiplier -256 gives -200, clamped to 0.
uint8_t transformChannel(uint8_t value, int16_t multiplier, int16_t addend) {
  return static_cast<uint8_t>(std::clamp(value * multiplier / 256 + addend, 0, 255));
}

Color transformColor(const Color& c, const ColorTransform& t) {
  return {transformChannel(c.red, t.redMultiplier, t.redAddend),
          transformChannel(c.green, t.greenMultiplier, t.greenAddend),
          transformChannel(c.blue, t.blueMultiplier, t.blueAddend),
          transformChannel(c.alpha, t.alphaMultiplier, t.alphaAddend)};
}

// A null transform leaves all colours alone. Gradient and bitmap matrices are composed with the
// placement instead of being mapped point by point.
void placeFill(Fill& fill, const Mapping& mapping, const ColorTransform* transform) {
  if (auto* solid = dynamic_cast<SolidFill*>(&fill)) {
    if (transform) solid->color = transformColor(solid->color, *transform);
  } else if (auto* gradient = dynamic_cast<GradientFill*>(&fill)) {
    gradient->matrix = mapping.after(gradient->matrix);
    if (transform)
      for (GradientEntry& entry : gradient->entries) entry.color = transformColor(entry.color, *transform);
  } else if (auto* bitmap = dynamic_cast<BitmapFill*>(&fill)) {
    bitmap->matrix = mapping.after(bitmap->matrix);
  }
}

}  // namespace

// Both end ratios return whole copies, so none of their records are dropped or re-paired by
// mixRecords.
std::unique_ptr<Shape> interpolateMorph(const MorphPair& morph, uint16_t ratio) {
  if (ratio == 0) return morph.start->clone();
  if (ratio == kFullRatio) return morph.end->clone();
  const Shape& a = *morph.start;
  const Shape& b = *morph.end;
  // Each bound is mixed on its own, in Rect's order xMin, xMax, yMin, yMax.
  auto shape = std::make_unique<Shape>(Rect{mix(a.bounds.xMin, b.bounds.xMin, ratio), mix(a.bounds.xMax, b.bounds.xMax, ratio),
                                            mix(a.bounds.yMin, b.bounds.yMin, ratio), mix(a.bounds.yMax, b.bounds.yMax, ratio)});
  // The style lists are parallel; should one be shorter, the start's
  // styles stand alone.
  for (size_t i = 0; i < a.fills.size(); ++i)
    shape->addFill(i < b.fills.size() ? mixFill(*a.fills[i], *b.fills[i], ratio) : a.fills[i]->clone());
  // As with the fills, the loop runs over the start's strokes only, so extra end strokes are left
  // out.
  for (size_t i = 0; i < a.strokes.size(); ++i)
    shape->addStroke(i < b.strokes.size() ? mixStroke(*a.strokes[i], *b.strokes[i], ratio) : a.strokes[i]->clone());
  shape->records.reserve(a.records.size());
  mixRecords(a.records, b.records, ratio, shape->records);
  return shape;
}

void placeShape(Shape& shape, const Matrix& matrix, const ColorTransform& transform) {
  const Mapping mapping{matrix};
  // An identity colour transform is passed on as null, which skips the colour work below.
  const ColorTransform* colors = transform.isIdentity() ? nullptr : &transform;
  // With the identity matrix, the records and bounds stay untouched.
  if (!matrix.isIdentity()) {
    mapRecords(shape.records, mapping);
    const Point corners[] = {mapping.map({shape.bounds.xMin, shape.bounds.yMin}),
                             mapping.map({shape.bounds.xMax, shape.bounds.yMin}),
                             mapping.map({shape.bounds.xMin, shape.bounds.yMax}),
                             mapping.map({shape.bounds.xMax, shape.bounds.yMax})};
    // The new bounds are the box around all four mapped corners, since a rotation or skew can push
    // any corner outward. Example: a quarter turn (scale 0, rotateSkew0 65536, rotateSkew1 -65536)
    // maps (0,0)-(10,20) to x from -20 to 0 and y from 0 to 10.
    Rect bounds{corners[0].x, corners[0].x, corners[0].y, corners[0].y};
    for (const Point& p : corners) {
      bounds.xMin = std::min(bounds.xMin, p.x);
      bounds.xMax = std::max(bounds.xMax, p.x);
      bounds.yMin = std::min(bounds.yMin, p.y);
      bounds.yMax = std::max(bounds.yMax, p.y);
    }
    shape.bounds = bounds;
  }
  // Fills are visited when either the matrix or the colours change. With the identity matrix,
  // Mapping::after returns each fill matrix unchanged.
  if (!matrix.isIdentity() || colors) {
    for (auto& fill : shape.fills)
      if (fill) placeFill(*fill, mapping, colors);
  }
  // How much a stroke's width grows: the scale along the axes in which it
  // scales (both: the square root of the area scale).
  const double a = matrix.scaleX / 65536.0, b = matrix.rotateSkew0 / 65536.0;
  const double c = matrix.rotateSkew1 / 65536.0, d = matrix.scaleY / 65536.0;
  for (auto& stroke : shape.strokes) {
    if (!stroke) continue;
    // A stroke that scales in neither direction keeps factor 1.
    double factor = 1;
    // Example: scaleX = scaleY = 131072 (2.0) gives a factor of sqrt(4) = 2, so width 20 becomes
    // 40. A quarter turn gives a factor of 1 in every mode.
    if (stroke->scaleHorizontally && stroke->scaleVertically)
      factor = std::sqrt(std::abs(a * d - b * c));
    else if (stroke->scaleHorizontally)
      factor = std::hypot(a, b);
    else if (stroke->scaleVertically)
      factor = std::hypot(c, d);
    // The scaled width is rounded and clamped to the 16-bit range before the narrowing cast.
    if (!matrix.isIdentity()) stroke->width = static_cast<uint16_t>(std::clamp(std::round(stroke->width * factor), 0.0, 65535.0));
    if (colors) stroke->color = transformColor(stroke->color, *colors);
    // The stroke's fill is placed with the same mapping and colours as the shape's fills.
    if (stroke->fill) placeFill(*stroke->fill, mapping, colors);
  }
}

}  // namespace orvex
