#include <iterator>

#include "swf/timeline/layer.h"

namespace orvex {

SwfLayer* SiblingList::insert(SwfLayer* entry) {
  const uint16_t depth = entry->depth;
  auto first = byDepth_.begin();
  if (first == byDepth_.end() || first->first > depth) {
    byDepth_.emplace_hint(first, depth, Ends{entry, entry});
    return nullptr;
  }
  if (first->first == depth) {
    // Goes right after the first member of the list.
    SwfLayer* after = first->second.first;
    if (first->second.last == after) first->second.last = entry;
    return after;
  }
  // Goes after the last member of the largest smaller depth: in front of
  // every member of its own depth.
  auto next = byDepth_.lower_bound(depth);
  SwfLayer* after = std::prev(next)->second.last;
  if (next != byDepth_.end() && next->first == depth)
    next->second.first = entry;
  else
    byDepth_.emplace_hint(next, depth, Ends{entry, entry});
  return after;
}

}  // namespace orvex
