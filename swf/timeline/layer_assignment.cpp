// Which layer each shown object goes on. Object layers are named after
// their depth. At the top level and under each mask they are listed by
// decreasing depth: the layer listed first is drawn on top.
#include <algorithm>
#include <set>
#include <utility>

#include "model/layer.h"
#include "resources/string_ids.h"
#include "swf/timeline/play_list.h"

namespace orvex {

void SwfPlayList::assignLayers() {
  if (placedDepths_.empty() && maskDepths_.empty()) return;
  // The depths to look at, visited in increasing order: the mask of an
  // object is found among the entries of smaller depths, which are settled
  // by then. Every other object keeps its layer: its mask did not change.
  std::set<uint16_t> work(placedDepths_.begin(), placedDepths_.end());
  work.insert(maskDepths_.begin(), maskDepths_.end());
  placedDepths_.clear();
  maskDepths_.clear();
  while (!work.empty()) {
    const uint16_t depth = *work.begin();
    work.erase(work.begin());
    SwfLayer* entry = liveAt(depth);
    if (entry) {
      // The covering mask is the last mask before the object whose clip
      // depth reaches it. Masks are never covered themselves.
      SwfLayer* mask = nullptr;
      if (!entry->isMask()) {
        const int32_t at = masks_.cover(depth);
        if (at >= 0) mask = live_.at(static_cast<uint16_t>(at));
      }
      entry = assignLayer(entry, mask);
      live_[depth] = entry;
    }
    // A mask that came, went or changed: the objects within its reach look
    // for their mask again.
    const ShownMask now = entry && entry->isMask() ? ShownMask{entry, entry->clipDepth} : ShownMask{};
    auto shown = shownMasks_.find(depth);
    const ShownMask before = shown == shownMasks_.end() ? ShownMask{} : shown->second;
    if (now == before) continue;
    const uint16_t reach = std::max(now.clipDepth, before.clipDepth);
    for (auto it = live_.upper_bound(depth); it != live_.end() && it->first <= reach; ++it) work.insert(it->first);
    if (now.entry)
      shownMasks_[depth] = now;
    else
      shownMasks_.erase(shown);
  }
}

SwfLayer* SwfPlayList::assignLayer(SwfLayer* entry, SwfLayer* mask) {
  if (entry->outputLayer) {
    if (entry->mask == mask) return entry;
    // Its mask changed: the object goes on another layer from this frame
    // on, with all it has shown so far.
    std::unique_ptr<SwfMove> state = fullState(*entry);
    if (!state) state = std::make_unique<SwfMove>();
    if (entry->pending) state->apply(*entry->pending);
    SwfLayer* moved = createEntry(entry->depth, entry->clipDepth, entry->character, std::move(state));
    endObject(*entry);
    entry = moved;
  }

  // A spent entry of the same depth, clip depth and mask hands its layer
  // on: the new object continues that layer. The one spent last is taken.
  auto spent = spent_.find(RevivalKey{entry->depth, entry->clipDepth, mask});
  if (spent != spent_.end() && !spent->second.empty()) {
    SwfLayer* revived = spent->second.back();
    spent->second.pop_back();
    revived->character = entry->character;
    revived->startFrame = entry->startFrame;
    std::unique_ptr<SwfMove> pending = std::move(entry->pending);
    deleteEntry(entry);
    setPending(*revived, std::move(pending));
    return revived;
  }

  giveNewLayer(*entry, mask);
  return entry;
}

void SwfPlayList::giveNewLayer(SwfLayer& entry, SwfLayer* mask) {
  auto layer = std::make_unique<Layer>(String::formatEntry(ids::kLayerName, int32_t{entry.depth}),
                                       entry.isMask() ? LayerKind::Mask : LayerKind::Normal);
  entry.mask = mask;
  SiblingList& siblings = mask ? mask->masked : topLevel_;
  Layer* parent = mask ? mask->outputLayer : nullptr;
  // Layers run in decreasing depth: in front of the layer of the sibling
  // the entry follows, or last when it is the first sibling.
  if (SwfLayer* after = siblings.insert(&entry)) {
    Layer* below = after->outputLayer;
    entry.outputLayer = timeline_.insertLayer(std::move(layer), below->previousSibling(), below->parent());
  } else {
    Layer* last = parent ? parent->lastChild() : timeline_.lastLayer();
    entry.outputLayer = timeline_.insertLayer(std::move(layer), last, parent);
  }
}

}  // namespace orvex
