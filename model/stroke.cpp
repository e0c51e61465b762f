/*
 * Copies a stroke by value, cloning its fill so no two strokes share one.
 */
#include "model/stroke.h"

namespace orvex {

Stroke::Stroke(const Stroke& other)
    : width(other.width),
      color(other.color),
      startCap(other.startCap),
      join(other.join),
      scaleHorizontally(other.scaleHorizontally),
      scaleVertically(other.scaleVertically),
      pixelHinting(other.pixelHinting),
      closed(other.closed),
      endCap(other.endCap),
      miterLimit(other.miterLimit),
      fill(other.fill ? other.fill->clone() : nullptr) {}

Stroke& Stroke::operator=(const Stroke& other) {
  if (this != &other) {
    // Building the whole copy first means a throwing fill clone leaves this stroke unchanged.
    Stroke copy(other);
    width = copy.width;
    color = copy.color;
    startCap = copy.startCap;
    join = copy.join;
    scaleHorizontally = copy.scaleHorizontally;
    scaleVertically = copy.scaleVertically;
    pixelHinting = copy.pixelHinting;
    closed = copy.closed;
    endCap = copy.endCap;
    miterLimit = copy.miterLimit;
    // The fill is moved from the temporary, so no second clone is made.
    fill = std::move(copy.fill);
  }
  return *this;
}

}  // namespace orvex
