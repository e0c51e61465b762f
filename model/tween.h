// Tweens that a keyframe can start. Only shape tweens are built: the morph
// between two shapes as a list of segments of quadratic curves.
#pragma once

#include <cstdint>
#include <vector>

#include "model/primitives.h"

namespace orvex {

class Tween {
 public:
  static constexpr uint8_t kShapeTween = 1;

  explicit Tween(uint8_t kind) : kind(kind) {}
  virtual ~Tween() = default;

  uint8_t kind;
};

// One edge of a morph segment as a quadratic curve in the start shape (A)
// and in the end shape (B); twips.
struct MorphCurves {
  Point controlPointA;
  Point anchorPointA;
  Point controlPointB;
  Point anchorPointB;
  friend bool operator==(const MorphCurves&, const MorphCurves&) = default;
};

// A run of edges between two style changes of the start shape.
struct MorphSegment {
  Point startPointA;
  Point startPointB;
  uint16_t strokeIndex1 = 0;
  uint16_t strokeIndex2 = 0;
  uint16_t fillIndex1 = 0;
  uint16_t fillIndex2 = 0;
  std::vector<MorphCurves> curves;
};

struct MorphHint {
  Point startPoint;
  Point endPoint;
  uint16_t key = 0;
};

class ShapeTween : public Tween {
 public:
  ShapeTween() : Tween(kShapeTween) {}

  std::vector<MorphSegment> segments;
  std::vector<MorphHint> hints;  // the import adds none
};

}  // namespace orvex
