#include "swf/swf_play_list.h"

#include <algorithm>

#include "resources/string_ids.h"

namespace orvex {
namespace {

// Appends blank clips to `layer` until it ends at `frame`.
void padTo(Layer& layer, uint32_t frame) {
  while (layer.endFrame() < frame)
    layer.appendClip(static_cast<uint16_t>(std::min<uint32_t>(frame - layer.endFrame(), 0xFFFF)));
}

}  // namespace

SwfPlayList::SwfPlayList(SwfConverter& converter, Timeline& timeline) : converter_(converter), timeline_(timeline) {}

SwfPlayList::~SwfPlayList() = default;

void SwfPlayList::showFrame() {
  // Past the last 16-bit frame, further frames fold into it.
  if (frameCount_ == 0xFFFF) return;
  ++frameCount_;
  labelsInFrame_ = 0;
}

void SwfPlayList::frameLabel(const String& label, bool anchor) {
  // Each label layer ends at most one frame after the frame being built, so
  // the first layer with room in this frame is the first one not labelled
  // in it yet.
  if (labelsInFrame_ == labelLayers_.size())
    labelLayers_.push_back(std::make_unique<Layer>(
        String::formatEntry(ids::kLabelLayer, static_cast<int32_t>(labelLayers_.size() + 1))));
  Layer& layer = *labelLayers_[labelsInFrame_++];
  padTo(layer, frameCount_);
  FrameClip* clip = layer.appendClip(1);
  clip->label = label;
  clip->labelKind = anchor ? FrameClip::kAnchorLabel : 0;
}

void SwfPlayList::finish() {
  for (auto& layer : labelLayers_) timeline_.prependLayer(std::move(layer));
  labelLayers_.clear();
  labelsInFrame_ = 0;

  if (timeline_.endFrame() < frameCount_) {
    if (!timeline_.firstLayer()) timeline_.prependLayer(std::make_unique<Layer>(String::formatEntry(ids::kLayerName, 1)));
    padTo(*timeline_.firstLayer(), frameCount_);
  }
}

}  // namespace orvex
