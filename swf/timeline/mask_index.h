// The masks shown in a timeline by depth, with the clip depth each reaches:
// finds the mask that covers a depth in logarithmic time, however many
// masks there are.
#pragma once

#include <cstdint>
#include <vector>

namespace orvex {

class MaskIndex {
 public:
  // Records the clip depth of the mask at `depth`; 0 takes it away.
  void set(uint16_t depth, uint16_t clipDepth);
  // The greatest depth below `depth` whose mask reaches `depth` (its clip
  // depth is at least `depth`), or -1 when there is none.
  int32_t cover(uint16_t depth) const;
  void clear() { nodes_.clear(); }

 private:
  // A binary tree over the 16-bit depths, made only along the paths of the
  // depths that held a mask. Each node keeps the largest clip depth below it.
  struct Node {
    uint16_t max = 0;
    uint32_t child[2] = {0, 0};  // 0: none (the root is nobody's child)
  };
  int32_t search(uint32_t node, uint32_t first, uint32_t size, uint16_t depth) const;

  std::vector<Node> nodes_;  // the root first
};

}  // namespace orvex
