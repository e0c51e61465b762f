// Which layer each shown object goes on. Object layers are named after
// their depth. At the top level and under each mask they are listed by
// decreasing depth: the layer listed first is drawn on top.
#include <utility>

#include "model/layer.h"
#include "resources/string_ids.h"
#include "swf/swf_play_list.h"

namespace orvex {

void SwfPlayList::assignLayers() {
  if (!layoutChanged_) return;
  // The live entries in depth order. The mask covering an object is the
  // last mask before it whose clip depth reaches the object's depth; masks
  // passed whose range ends before the current depth never cover anything
  // further on, so a stack of the masks passed answers in constant time.
  std::vector<SwfLayer*> masks;
  for (auto& [depth, slot] : live_) {
    while (!masks.empty() && masks.back()->clipDepth < depth) masks.pop_back();
    SwfLayer* entry = slot;
    SwfLayer* mask = entry->isMask() || masks.empty() ? nullptr : masks.back();
    entry = assignLayer(entry, mask);
    slot = entry;
    if (entry->isMask()) masks.push_back(entry);
  }
  layoutChanged_ = false;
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
