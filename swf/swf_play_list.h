// The playback of one SWF timeline (the main movie or a sprite) while its
// tags are read: the frame being built, and the layers that frame labels
// go to. The tag loop creates one per timeline, feeds it the timeline's
// control tags and finishes it after the timeline's last tag.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/layer.h"
#include "model/string.h"
#include "model/timeline.h"

namespace orvex {

class SwfConverter;

class SwfPlayList {
 public:
  SwfPlayList(SwfConverter& converter, Timeline& timeline);
  virtual ~SwfPlayList();
  SwfPlayList(const SwfPlayList&) = delete;
  SwfPlayList& operator=(const SwfPlayList&) = delete;

  SwfConverter& converter() const { return converter_; }
  Timeline& timeline() const { return timeline_; }
  // ShowFrame tags seen so far: the zero-based index of the frame being
  // built. Stays at 0xFFFF once reached.
  uint16_t frameCount() const { return frameCount_; }

  // ShowFrame: closes the frame being built.
  void showFrame();
  // FrameLabel: labels the frame being built. A second label of the same
  // frame goes to a second label layer.
  void frameLabel(const String& label, bool anchor);
  // After the timeline's last tag: puts the label layers on top and makes
  // the timeline span every frame shown.
  void finish();

 private:
  SwfConverter& converter_;
  Timeline& timeline_;
  uint16_t frameCount_ = 0;
  // Label layers in creation order, linked into the timeline by finish().
  std::vector<std::unique_ptr<Layer>> labelLayers_;
  // Labels placed in the frame being built: every label layer has room
  // from the frame on, so the next label takes the layer at this index.
  size_t labelsInFrame_ = 0;
};

}  // namespace orvex
