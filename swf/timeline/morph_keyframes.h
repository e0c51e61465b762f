// Which frames of a placed morph shape become keyframes, and which of them
// start shape tweens.
//
// A morph shows its shape at the placement's ratio (0 the start shape,
// 65535 the end shape) through the placement's matrix and colour
// transform. The authoring tool publishes a shape tween as a ratio that
// climbs in a straight line, one step per frame, from one keyframe's value
// to the next's; only such runs become tweens again, everything else
// keyframes that each hold the shape of their frame.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/primitives.h"

namespace orvex {

// How the morph looks from `frame` (counted from its placement) until the
// next step.
struct MorphStep {
  uint32_t frame = 0;
  uint16_t ratio = 0;
  Matrix matrix;
  ColorTransform colorTransform;
};

struct MorphKeyframe {
  uint32_t start = 0;     // frame, counted from the placement
  uint32_t duration = 0;  // frames
  size_t step = 0;        // the look of its first frame
  // A shape tween to the look of this step, which the next keyframe shows.
  std::optional<size_t> tweenTo;
};

// The keyframes over `frames` frames for `steps`, which are in increasing
// frame order, the first at frame 0, each differing from the one before.
// A tween spans at least two frames whose ratios lie on the line from its
// first step to its last (within one unit); a change of matrix or colour
// transform ends it.
std::vector<MorphKeyframe> planMorphKeyframes(const std::vector<MorphStep>& steps, uint32_t frames);

}  // namespace orvex
