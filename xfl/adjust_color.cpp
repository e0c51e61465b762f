#include "xfl/adjust_color.h"

#include <cmath>
#include <limits>

namespace orvex {
namespace {

// The contrast levels of the authoring tool's adjust-colour filter: entry i
// is the matrix's extra gain (sum of the red row's first three multipliers
// minus 1) for a contrast of i.
constexpr float kContrastGain[101] = {
    0,    0.01, 0.02, 0.04, 0.05, 0.06, 0.07, 0.08, 0.1,  0.11, 0.12, 0.14, 0.15, 0.16, 0.17, 0.18, 0.2,
    0.21, 0.22, 0.24, 0.25, 0.27, 0.28, 0.3,  0.32, 0.34, 0.36, 0.38, 0.4,  0.42, 0.44, 0.46, 0.48, 0.5,
    0.53, 0.56, 0.59, 0.62, 0.65, 0.68, 0.71, 0.74, 0.77, 0.8,  0.83, 0.86, 0.89, 0.92, 0.95, 0.98, 1.0,
    1.06, 1.12, 1.18, 1.24, 1.3,  1.36, 1.42, 1.48, 1.54, 1.6,  1.66, 1.72, 1.78, 1.84, 1.9,  1.96, 2.0,
    2.12, 2.25, 2.37, 2.5,  2.62, 2.75, 2.87, 3.0,  3.2,  3.4,  3.6,  3.8,  4.0,  4.3,  4.7,  4.9,  5.0,
    5.5,  6.0,  6.5,  6.8,  7.0,  7.3,  7.5,  7.8,  8.0,  8.4,  8.7,  9.0,  9.4,  9.6,  9.8,  10.0,
};

constexpr float kPi = 3.1415927f;

// The named intermediate values are kept in single precision. A double
// beyond the float range becomes an infinity (converting it directly would
// be undefined).
float toFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);  // NaN stays NaN
}

// Truncates towards zero into the signed 8-bit range: NaN and infinities
// (which have no integer value) give 0, other values beyond the range are
// clamped.
int8_t toSetting(double value) {
  if (!std::isfinite(value)) return 0;
  if (value >= 127) return 127;
  if (value <= -128) return -128;
  return static_cast<int8_t>(std::trunc(value));
}

}  // namespace

AdjustColor adjustColorFromMatrix(const std::array<float, 20>& m) {
  AdjustColor result;
  const float b = toFloat((double{m[1]} + m[0] + m[2]) * 127);

  // Contrast: below 127 the gain falls linearly, above it the level comes
  // from the table of gains.
  if (b <= 127) {
    double c = std::trunc((double{b} - 127) * 100 / 127);
    if (c < 0) c -= 1;
    result.contrast = toSetting(c);
  } else {
    const float x = toFloat((double{b} - 127) / 127);
    for (int i = 0; i <= 100; ++i) {
      if (std::fabs(double{kContrastGain[i]} - x) <= 0.0001) {
        result.contrast = static_cast<int8_t>(i);
        break;
      }
    }
  }

  result.brightness = toSetting((m[4] - (127 - double{b}) * 0.5) * 127 / b);

  const float e = toFloat(double{m[0]} + m[6] + m[12] - double{b} / 127);
  const float d = toFloat(double{m[5]} - m[10]);
  const float f = toFloat(std::atan(2 * double{d} / (0.93 * e)));
  double h = toFloat(double{f} * 180 / kPi);
  if (double{e} * b < 0) h += f > 0 ? -180 : 180;
  // A hue that cannot be computed counts as 0 for the saturation as well.
  const double hue = std::isfinite(h) ? std::trunc(h) : 0;
  result.hue = toSetting(hue);

  const float r = toFloat(hue * kPi / 180);
  const float s = toFloat(std::sin(r));
  const float q = std::fabs(s) < 0.001 ? toFloat(e / (2 * std::cos(double{r}) * b / 127))
                                       : toFloat(d / (double{s} * 0.93 * b / 127));
  const double u = q > 1 ? 3 : 1;
  result.saturation = toSetting(std::trunc((double{q} - 1) * 100 / u));
  return result;
}

}  // namespace orvex
