/*
 * Keeps the layer tree as doubly linked sibling lists: each parent, and the timeline for the top
 * level, holds first and last child pointers. insertLayer takes ownership of the layer, and the
 * destructor frees the whole tree. The searches walk the tree in pre-order without recursion.
 */
#include "model/timeline.h"

#include <algorithm>

namespace orvex {
namespace {

// The layer after `layer` in depth-first pre-order, or null.
Layer* nextInPreOrder(Layer* layer) {
  // Children come first. With none, the loop climbs through the parents until one has a next
  // sibling, so the last layer of the tree yields null.
  if (layer->firstChild()) return layer->firstChild();
  while (layer && !layer->nextSibling()) layer = layer->parent();
  return layer ? layer->nextSibling() : nullptr;
}

}  // namespace

Timeline::~Timeline() { Layer::deleteChain(first_, nullptr); }

Layer* Timeline::insertLayer(std::unique_ptr<Layer> owned, Layer* after, Layer* parent) {
  Layer* layer = owned.release();
  // When a sibling is given it decides the parent, and the `parent` argument is ignored.
  if (after) parent = after->parent_;
  // References to the owning list's ends, so the same steps update a parent's child list or the
  // top-level list.
  Layer*& first = parent ? parent->firstChild_ : first_;
  Layer*& last = parent ? parent->lastChild_ : last_;
  layer->parent_ = parent;
  layer->previous_ = after;
  layer->next_ = after ? after->next_ : first;
  if (layer->next_)
    layer->next_->previous_ = layer;
  else
    last = layer;
  if (after)
    after->next_ = layer;
  else
    first = layer;
  return layer;
}

Layer* Timeline::findLayer(std::u16string_view name) const {
  for (Layer* layer = first_; layer; layer = nextInPreOrder(layer))
    if (layer->name.view() == name) return layer;
  return nullptr;
}

size_t Timeline::layerCount() const {
  size_t count = 0;
  for (Layer* layer = first_; layer; layer = nextInPreOrder(layer)) ++count;
  return count;
}

uint32_t Timeline::endFrame() const {
  uint32_t end = 0;
  // Only top-level layers are visited.
  for (Layer* layer = first_; layer; layer = layer->nextSibling()) end = std::max(end, layer->endFrame());
  return end;
}

}  // namespace orvex
