// Filling a layer with blank frames.
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/layer.h"

namespace orvex {

// Appends blank clips until `layer` reaches `frame` (nothing when it
// already does).
inline void padLayer(Layer& layer, uint32_t frame) {
  while (layer.endFrame() < frame)
    layer.appendClip(static_cast<uint16_t>(std::min<uint32_t>(frame - layer.endFrame(), 0xFFFF)));
}

}  // namespace orvex
