// Matrices applied one after the other.
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/primitives.h"

namespace orvex {

// The matrix that applies `first`, then `then`, in 16.16 fixed point;
// every product saturates at the 32-bit range.
inline Matrix concatenate(const Matrix& first, const Matrix& then) {
  auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  auto mul = [](int64_t a, int64_t b) { return (a * b) >> 16; };
  Matrix m;
  m.scaleX = clamp(mul(then.scaleX, first.scaleX) + mul(then.rotateSkew1, first.rotateSkew0));
  m.rotateSkew1 = clamp(mul(then.scaleX, first.rotateSkew1) + mul(then.rotateSkew1, first.scaleY));
  m.rotateSkew0 = clamp(mul(then.rotateSkew0, first.scaleX) + mul(then.scaleY, first.rotateSkew0));
  m.scaleY = clamp(mul(then.rotateSkew0, first.rotateSkew1) + mul(then.scaleY, first.scaleY));
  m.translateX = clamp(mul(then.scaleX, first.translateX) + mul(then.rotateSkew1, first.translateY) + then.translateX);
  m.translateY = clamp(mul(then.rotateSkew0, first.translateX) + mul(then.scaleY, first.translateY) + then.translateY);
  return m;
}

}  // namespace orvex
