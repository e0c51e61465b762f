// The SWF primitive records as the reader produces them and the model keeps
// them. Units are the file's: twips (1/20 pixel) for coordinates, 16.16
// fixed point for matrix scale and rotation terms, 8.8 (256 = 1.0) for
// colour multipliers.
#pragma once

#include <cstdint>

namespace orvex {

struct Rect {
  int32_t xMin = 0;
  int32_t xMax = 0;
  int32_t yMin = 0;
  int32_t yMax = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// (x, y) maps to (x*scaleX + y*rotateSkew1 + translateX,
//                 x*rotateSkew0 + y*scaleY + translateY).
struct Matrix {
  int32_t scaleX = 65536;
  int32_t scaleY = 65536;
  int32_t rotateSkew0 = 0;
  int32_t rotateSkew1 = 0;
  int32_t translateX = 0;
  int32_t translateY = 0;
  bool isIdentity() const { return *this == Matrix{}; }
  friend bool operator==(const Matrix&, const Matrix&) = default;
};

struct ColorTransform {
  int16_t redMultiplier = 256;
  int16_t greenMultiplier = 256;
  int16_t blueMultiplier = 256;
  int16_t alphaMultiplier = 256;
  int16_t redAddend = 0;
  int16_t greenAddend = 0;
  int16_t blueAddend = 0;
  int16_t alphaAddend = 0;
  bool isIdentity() const { return *this == ColorTransform{}; }
  friend bool operator==(const ColorTransform&, const ColorTransform&) = default;
};

struct Color {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

// A point in twips.
struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace orvex
