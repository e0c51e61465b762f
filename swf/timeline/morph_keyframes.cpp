#include "swf/timeline/morph_keyframes.h"

#include <algorithm>
#include <limits>

namespace orvex {
namespace {

// How far a published ratio may lie from the line: the authoring tool
// rounds each to a whole number.
constexpr double kTolerance = 1.0;

bool sameLook(const MorphStep& a, const MorphStep& b) {
  return a.matrix == b.matrix && a.colorTransform == b.colorTransform;
}

// The last step of a straight run of ratios from step k, or k when the
// ratio does not run from there. Each candidate end fixes a slope; every
// step between must lie within the tolerance of the line of that slope.
// The steps before a candidate narrow the slopes they allow to an
// interval, so the search is linear.
size_t rampEnd(const std::vector<MorphStep>& steps, size_t k) {
  const MorphStep& first = steps[k];
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  size_t end = k;
  for (size_t m = k + 1; m < steps.size(); ++m) {
    const MorphStep& step = steps[m];
    if (step.frame != steps[m - 1].frame + 1 || !sameLook(step, first)) break;
    const double frames = step.frame - first.frame;
    const double rise = static_cast<double>(step.ratio) - first.ratio;
    const double slope = rise / frames;
    if (slope == 0 || (m > k + 1 && (slope > 0) != (steps[k + 1].ratio > first.ratio))) break;
    if (slope >= low && slope <= high && m >= k + 2) end = m;
    low = std::max(low, (rise - kTolerance) / frames);
    high = std::min(high, (rise + kTolerance) / frames);
    if (low > high) break;
  }
  return end;
}

}  // namespace

std::vector<MorphKeyframe> planMorphKeyframes(const std::vector<MorphStep>& steps, uint32_t frames) {
  std::vector<MorphKeyframe> keys;
  size_t k = 0;
  while (k < steps.size() && steps[k].frame < frames) {
    const uint32_t start = steps[k].frame;
    const size_t end = rampEnd(steps, k);
    if (end > k && steps[end].frame < frames) {
      keys.push_back({start, steps[end].frame - start, k, end});
      k = end;
      continue;
    }
    const size_t next = k + 1;
    const uint32_t stop = next < steps.size() ? std::min(steps[next].frame, frames) : frames;
    keys.push_back({start, stop - start, k, std::nullopt});
    k = next;
  }
  return keys;
}

}  // namespace orvex
