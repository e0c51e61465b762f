// The fill and stroke indexes of shape-tween segments as the authoring tool
// keeps them. The tool numbers the distinct styles of a tween from 0: the
// styles of the start shape, then each style of the end shape that differs
// from all before it. A segment names the index of its style in the start
// shape ("...Index1") and in the end shape ("...Index2"), so a fill that
// keeps its colour is 0 and 0, one that changes it 0 and 1.
//
// The segments of the model name their styles by the movie's own numbers
// (from 1, 0 for none), which index the start and end shapes' parallel
// style lists.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvex {

class MorphStylePairs {
 public:
  // `start` and `end` hold each style of the two shapes in a form that is
  // equal exactly when the tool sees the styles as equal (their printed
  // XML). Without end styles, each style keeps its start index.
  MorphStylePairs(const std::vector<std::string>& start, const std::vector<std::string>& end);
  MorphStylePairs() = default;

  // The tool's (start, end) indexes of the style with the movie's number
  // `number`: (0, 0) for 0, and number - 1 for both when the shapes do not
  // have that style.
  std::pair<uint32_t, uint32_t> of(uint16_t number) const;

 private:
  std::vector<std::pair<uint32_t, uint32_t>> pairs_;  // by number - 1
};

struct MorphStyleIndexes {
  MorphStylePairs fills;
  MorphStylePairs strokes;
};

}  // namespace orvex
