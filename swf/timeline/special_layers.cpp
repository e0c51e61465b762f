// The layers of frame scripts, labels and sounds, and the end of a
// timeline.
#include <algorithm>
#include <utility>

#include "model/layer_padding.h"
#include "resources/string_ids.h"
#include "swf/timeline/play_list.h"

namespace orvex {
namespace {

// The layer of `layers` at `index`, made with the numbered `nameId` when
// there are not that many yet.
Layer& numberedLayer(std::vector<std::unique_ptr<Layer>>& layers, size_t index, uint32_t nameId) {
  if (index == layers.size())
    layers.push_back(std::make_unique<Layer>(String::formatEntry(nameId, static_cast<int32_t>(layers.size() + 1))));
  return *layers[index];
}

}  // namespace

void SwfPlayList::placeFrameScript(std::unique_ptr<ActionScript> script) {
  if (!actionLayer_) actionLayer_ = std::make_unique<Layer>(String::load(ids::kActionLayer));
  // The frame just closed.
  if (frameCount_ > 0) padLayer(*actionLayer_, frameCount_ - 1u);
  actionLayer_->appendClip(1)->setScript(std::move(script));
}

void SwfPlayList::frameLabel(const String& label, bool anchor) {
  Layer& layer = numberedLayer(labelLayers_, labelsInFrame_++, ids::kLabelLayer);
  padLayer(layer, frameCount_);
  FrameClip* clip = layer.appendClip(1);
  clip->label = label;
  clip->labelKind = anchor ? FrameClip::kAnchorLabel : 0;
}

void SwfPlayList::eventSound(LibraryNumber sound, std::unique_ptr<SoundInfo> info) {
  Layer& layer = numberedLayer(soundLayers_, soundsInFrame_++, ids::kEventSoundLayer);
  // The previous sound of the layer goes on in the authoring view until
  // the next one starts.
  if (layer.endFrame() < frameCount_) {
    if (layer.clipCount() > 0) {
      FrameClip& last = *layer.clips().back();
      last.duration = static_cast<uint16_t>(last.duration + (frameCount_ - layer.endFrame()));
    } else {
      padLayer(layer, frameCount_);
    }
  }
  FrameClip* clip = layer.appendClip(1);
  clip->sound = sound;
  clip->soundInfo = info ? std::move(info) : std::make_unique<SoundInfo>();
}

Layer& SwfPlayList::streamSoundLayer() {
  if (!streamLayer_) streamLayer_ = std::make_unique<Layer>(String::load(ids::kStreamSoundLayer));
  return *streamLayer_;
}

void SwfPlayList::finishSpecialLayers() {
  // Each is put on top in turn: from the top, the label layers (the last
  // made first), the action layer, the stream sound layer, the event sound
  // layers (the last made first), then the object layers.
  for (auto& layer : soundLayers_) timeline_.prependLayer(std::move(layer));
  soundLayers_.clear();
  flushSoundStream();
  if (streamLayer_) timeline_.prependLayer(std::move(streamLayer_));
  if (actionLayer_) timeline_.prependLayer(std::move(actionLayer_));
  for (auto& layer : labelLayers_) timeline_.prependLayer(std::move(layer));
  labelLayers_.clear();
  labelsInFrame_ = 0;
  soundsInFrame_ = 0;

  // The timeline spans at least every frame shown.
  if (timeline_.endFrame() < frameCount_) {
    if (!timeline_.firstLayer()) timeline_.prependLayer(std::make_unique<Layer>(String::formatEntry(ids::kLayerName, 1)));
    padLayer(*timeline_.firstLayer(), frameCount_);
  }
}

}  // namespace orvex
