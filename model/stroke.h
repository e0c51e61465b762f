// A line style.
#pragma once

#include <cstdint>
#include <memory>

#include "model/fill.h"
#include "model/primitives.h"

namespace orvex {

class Stroke {
 public:
  // Cap and join codes of LINESTYLE2.
  static constexpr uint8_t kRoundCap = 0, kNoCap = 1, kSquareCap = 2;
  static constexpr uint8_t kRoundJoin = 0, kBevelJoin = 1, kMiterJoin = 2;

  Stroke() = default;
  Stroke(uint16_t width, Color color) : width(width), color(color) {}
  virtual ~Stroke() = default;
  // Deep copy: the fill is cloned.
  Stroke(const Stroke& other);
  Stroke& operator=(const Stroke& other);
  std::unique_ptr<Stroke> clone() const { return std::make_unique<Stroke>(*this); }

  uint16_t width = 20;  // twips
  Color color;          // opaque black
  uint8_t startCap = kRoundCap;
  uint8_t join = kRoundJoin;
  bool scaleHorizontally = true;
  bool scaleVertically = true;
  bool pixelHinting = false;
  bool closed = true;  // false when the no-close flag is set
  uint16_t endCap = kRoundCap;  // not printed
  uint16_t miterLimit = 0;      // 8.8; with a miter join
  std::unique_ptr<Fill> fill;   // replaces the colour when present
};

}  // namespace orvex
