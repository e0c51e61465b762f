#include "geometry/morph_alignment.h"

#include <utility>

namespace orvex {

void alignMorphEnd(const Shape& start, Shape& end) {
  constexpr uint8_t kStyles = ShapeRecord::kLineStyle | ShapeRecord::kFillStyle0 | ShapeRecord::kFillStyle1;
  const ShapeRecordArray& a = start.records;
  ShapeRecordArray b = std::move(end.records);
  ShapeRecordArray out;
  out.reserve(b.size());
  // Styles so far; a copied record carries all three, its kind bits say
  // which it sets.
  uint16_t line = 0, fill0 = 0, fill1 = 0;
  size_t j = 0, o = 0;
  while (j < a.size() && o < b.size()) {
    const ShapeRecord& s = a[j];
    if (s.isEdge()) {
      // An end move-to is stepped over; edges pair up.
      if (b[o].isEdge()) ++j;
      out.push_back(b[o++]);
      continue;
    }
    if (!(s.kind & kStyles)) {  // a move-to only
      ++j;
      continue;
    }
    if (s.kind & ShapeRecord::kLineStyle) line = s.lineStyle;
    if (s.kind & ShapeRecord::kFillStyle0) fill0 = s.fillStyle0;
    if (s.kind & ShapeRecord::kFillStyle1) fill1 = s.fillStyle1;
    ShapeRecord changed;
    if (b[o].isEdge()) {
      changed = ShapeRecord();  // goes in front of the edge, which stays next
    } else {
      changed = b[o++];
      changed.kind &= ShapeRecord::kMoveTo;
    }
    changed.kind |= s.kind & kStyles;
    changed.lineStyle = line;
    changed.fillStyle0 = fill0;
    changed.fillStyle1 = fill1;
    out.push_back(changed);
    ++j;
  }
  out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(o), b.end());
  end.records = std::move(out);
}

}  // namespace orvex
