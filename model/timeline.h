// A timeline: a tree of layers. The first top-level layer is printed first,
// at the top of the stacking order.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "model/layer.h"

namespace orvex {

class Timeline {
 public:
  Timeline() = default;
  // Deletes every layer of the tree.
  virtual ~Timeline();
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;

  // Links `layer` right after the sibling `after`, or as the first child of
  // `parent` (the first top-level layer when parent is null) when after is
  // null. When `after` is given its parent is used. Returns the layer.
  Layer* insertLayer(std::unique_ptr<Layer> layer, Layer* after, Layer* parent = nullptr);
  // Makes `layer` the first top-level layer.
  Layer* prependLayer(std::unique_ptr<Layer> layer) { return insertLayer(std::move(layer), nullptr, nullptr); }

  // The first layer named exactly `name` in depth-first pre-order (a layer,
  // its children, then its next sibling), or null.
  Layer* findLayer(std::u16string_view name) const;
  // Layers of the whole tree.
  size_t layerCount() const;
  // The largest end frame over the top-level layers.
  uint32_t endFrame() const;

  Layer* firstLayer() const { return first_; }
  Layer* lastLayer() const { return last_; }

 private:
  Layer* first_ = nullptr;
  Layer* last_ = nullptr;
};

}  // namespace orvex
