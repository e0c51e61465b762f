#include "model/layer.h"

#include <algorithm>

namespace orvex {

Layer::Layer(String name, LayerKind kind) : name(std::move(name)), flags(static_cast<uint16_t>(kind)) {}

Layer::~Layer() {
  clips_.clear();
  deleteChain(firstChild_, this);
}

void Layer::deleteChain(Layer* first, Layer* owner) {
  // Go down to a leaf, delete it, continue with its next sibling, and climb
  // to the parent (now a leaf) when a child list is used up.
  Layer* layer = first;
  while (layer) {
    if (layer->firstChild_) {
      layer = layer->firstChild_;
      continue;
    }
    Layer* next = layer->next_;
    Layer* parent = layer->parent_;
    if (parent) parent->firstChild_ = next;
    delete layer;
    if (next)
      layer = next;
    else
      layer = parent == owner ? nullptr : parent;
  }
}

FrameClip* Layer::appendClip(uint16_t duration, std::unique_ptr<Tween> tween) {
  // Frame numbers are 16-bit; a layer never starts a clip past the last one.
  const auto start = static_cast<uint16_t>(std::min<uint32_t>(endFrame(), 0xFFFF));
  clips_.push_back(std::make_unique<FrameClip>(start, duration, std::move(tween)));
  return clips_.back().get();
}

}  // namespace orvex
