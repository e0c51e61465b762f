// The adjust-colour settings (brightness, contrast, saturation, hue) that
// stand for a colour matrix filter in the authoring format, recovered from
// the 4 x 5 matrix.
#pragma once

#include <array>
#include <cstdint>

namespace orvex {

struct AdjustColor {
  int8_t brightness = 0;
  int8_t contrast = 0;
  int8_t saturation = 0;
  int8_t hue = 0;
  friend bool operator==(const AdjustColor&, const AdjustColor&) = default;
};

// `matrix` holds the red, green, blue and alpha rows, five values each.
// Any matrix gives a result: a value that cannot be computed (a division by
// zero, NaN or infinity in the matrix) is 0, and values beyond the signed
// 8-bit range are clamped to -128 or 127.
AdjustColor adjustColorFromMatrix(const std::array<float, 20>& matrix);

}  // namespace orvex
