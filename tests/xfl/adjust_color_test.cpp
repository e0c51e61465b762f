// Adjust-colour settings recovered from colour matrices: the matrices the
// authoring tool makes, and hostile ones that divide by zero or overflow.
#include "xfl/adjust_color.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvex {
namespace {

using Matrix20 = std::array<float, 20>;

Matrix20 withRows(float r0, float r1, float r2, float offset, float g0 = 0, float g1 = 1, float g2 = 0,
                  float b0 = 0, float b1 = 0, float b2 = 1) {
  return {r0, r1, r2, 0, offset, g0, g1, g2, 0, offset, b0, b1, b2, 0, offset, 0, 0, 0, 1, 0};
}

// Contrast with gain g keeps mid-grey: offset 63.5 * (1 - g).
Matrix20 contrast(float g) {
  const float o = 63.5f * (1 - g);
  return {g, 0, 0, 0, o, 0, g, 0, 0, o, 0, 0, g, 0, o, 0, 0, 0, 1, 0};
}

// Saturation x around the luminance weights 0.3086, 0.6094, 0.082.
Matrix20 saturation(float x) {
  const float r = 0.3086f * (1 - x), g = 0.6094f * (1 - x), b = 0.082f * (1 - x);
  return {r + x, g, b, 0, 0, r, g + x, b, 0, 0, r, g, b + x, 0, 0, 0, 0, 0, 1, 0};
}

TEST(AdjustColor, SettingsOfTheToolsMatrices) {
  const struct {
    const char* what;
    Matrix20 matrix;
    AdjustColor expected;  // brightness, contrast, saturation, hue
  } cases[] = {
      {"identity", {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}, {0, 0, 0, 0}},
      {"brightness", withRows(1, 0, 0, 50), {50, 0, 0, 0}},
      {"more contrast, from the table", contrast(1.5f), {0, 33, 0, 0}},
      {"less contrast, linear", contrast(0.5f), {0, -51, 0, 0}},
      {"less saturation", saturation(0.25f), {0, 0, -75, 0}},
      {"hue rotated by 30 degrees",
       {0.788061976f, -0.26170817f, 0.473646164f, 0, 0, 0.100036591f, 1.0318172f, -0.131853834f, 0, 0,
        -0.364963412f, 0.453291833f, 0.911671579f, 0, 0, 0, 0, 0, 1, 0},
       {0, 0, 0, 30}},
      {"hue rotated by 100 degrees",
       {-0.133425161f, 0.135020897f, 0.998404264f, 0, 0, 0.390814573f, 0.80338335f, -0.194197923f, 0, 0,
        -0.52505666f, 1.54329598f, -0.018239351f, 0, 0, 0, 0, 0, 1, 0},
       {0, 0, 0, 100}},
      // 170 degrees does not fit the signed 8-bit setting: the nearest value
      // is written rather than a wrapped one of the other sign.
      {"hue rotated by 170 degrees",
       {-0.599030793f, 1.2949791f, 0.304051667f, 0, 0, 0.447595745f, 0.458640546f, 0.093763724f, 0, 0,
        0.286102921f, 1.54329598f, -0.82939893f, 0, 0, 0, 0, 0, 1, 0},
       {0, 0, 0, 127}},
  };
  for (const auto& c : cases) EXPECT_EQ(adjustColorFromMatrix(c.matrix), c.expected) << c.what;
}

TEST(AdjustColor, HostileMatricesGiveDefinedSettings) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float huge = 1e38f;
  Matrix20 nans, infinities, negativeInfinities;
  nans.fill(nan);
  infinities.fill(inf);
  negativeInfinities.fill(-inf);
  const struct {
    const char* what;
    Matrix20 matrix;
    AdjustColor expected;
  } cases[] = {
      // Every division by the (zero) gain has no value: only the contrast,
      // which does not divide by it, is left.
      {"all zeros", Matrix20{}, {0, -101, 0, 0}},
      {"all NaN", nans, {0, 0, 0, 0}},
      {"all infinite", infinities, {0, 0, 0, 0}},
      {"all negative infinite", negativeInfinities, {0, 0, 0, 0}},
      {"infinite gain", withRows(inf, 0, 0, 0), {0, 0, 0, 0}},
      {"gain beyond the float range", withRows(huge, huge, huge, 0), {0, 0, 0, 127}},
      {"huge negative gain", withRows(-1e30f, 0, 0, 0), {63, -128, -99, 0}},
      {"tiny gain", withRows(1e-30f, 0, 0, 0, 0, 0, 0, 0, 0, 0), {-128, -101, -99, 0}},
      {"huge offset", withRows(1, 0, 0, huge), {127, 0, 0, 0}},
      {"mixed", withRows(0.5f, 0.25f, 0, 300, 3, 1, 0, -3, 0, 2), {127, -26, 127, 77}},
  };
  for (const auto& c : cases) EXPECT_EQ(adjustColorFromMatrix(c.matrix), c.expected) << c.what;
}

}  // namespace
}  // namespace orvex
