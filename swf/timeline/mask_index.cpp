/*
 * Keeps the shown masks in a binary trie over the 16 bits of a depth, where each node holds the
 * largest clip depth in its subtree. set writes a leaf's clip depth and refreshes the maxima up
 * its path, and cover searches right halves first for the nearest mask below a depth that still
 * reaches it.
 */
#include "swf/timeline/mask_index.h"

#include <algorithm>

namespace orvex {

void MaskIndex::set(uint16_t depth, uint16_t clipDepth) {
  if (nodes_.empty()) {
    if (clipDepth == 0) return;
    nodes_.emplace_back();
  }
  // path[i] is the node at level i, from the root at 0 to the leaf at 16, so the maxima can be
  // rebuilt bottom-up from level 15.
  uint32_t path[17];
  uint32_t node = 0;
  path[0] = 0;
  for (int bit = 15; bit >= 0; --bit) {
    const unsigned side = (depth >> bit) & 1;
    uint32_t next = nodes_[node].child[side];
    if (next == 0) {
      if (clipDepth == 0) return;  // nothing recorded there
      next = static_cast<uint32_t>(nodes_.size());
      nodes_.emplace_back();
      nodes_[node].child[side] = next;
    }
    node = next;
    path[16 - bit] = node;
  }
  nodes_[node].max = clipDepth;
  for (int level = 15; level >= 0; --level) {
    Node& n = nodes_[path[level]];
    n.max = std::max(n.child[0] ? nodes_[n.child[0]].max : uint16_t{0}, n.child[1] ? nodes_[n.child[1]].max : uint16_t{0});
  }
}

int32_t MaskIndex::cover(uint16_t depth) const {
  if (nodes_.empty() || depth == 0) return -1;
  return search(0, 0, 0x10000, depth);
}

int32_t MaskIndex::search(uint32_t node, uint32_t first, uint32_t size, uint16_t depth) const {
  // The rightmost depth below `depth` in [first, first + size) holding a
  // clip depth of at least `depth`. At most 17 levels deep.
  const Node& n = nodes_[node];
  // Prunes subtrees that reach too little or start at or after `depth`. For example, with a mask
  // at 3 (clip 10) and one at 5 (clip 5), cover(6) rejects 5 because 5 < 6 and returns 3.
  if (n.max < depth || first >= depth) return -1;
  if (size == 1) return static_cast<int32_t>(first);
  const uint32_t half = size / 2;
  if (n.child[1]) {
    const int32_t found = search(n.child[1], first + half, half, depth);
    if (found >= 0) return found;
  }
  return n.child[0] ? search(n.child[0], first, half, depth) : -1;
}

}  // namespace orvex
