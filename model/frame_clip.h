// One keyframe of a layer and the frames it spans: what is on stage during
// the span, and the tween, script, label and sound that start with it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/action_script.h"
#include "model/element.h"
#include "model/shape.h"
#include "model/sound_info.h"
#include "base/string.h"
#include "model/symbol.h"
#include "model/tween.h"

namespace orvex {

class FrameClip {
 public:
  static constexpr uint32_t kAnchorLabel = 1;  // labelKind of a named anchor

  FrameClip(uint16_t start, uint16_t duration, std::unique_ptr<Tween> tween = nullptr);
  virtual ~FrameClip();
  FrameClip(const FrameClip&) = delete;
  FrameClip& operator=(const FrameClip&) = delete;

  // The frame after the span.
  uint32_t endFrame() const { return uint32_t{start} + duration; }

  // Each takes ownership; a different previous object is deleted.
  void setShape(std::unique_ptr<Shape> value);
  void setScript(std::unique_ptr<ActionScript> value);
  void addElement(std::unique_ptr<Element> element) { elements.push_back(std::move(element)); }

  // No shape, elements, script, label or sound: a blank keyframe.
  bool isBlank() const;

  uint16_t start;     // zero-based frame of the keyframe
  uint16_t duration;  // frames spanned, at least 1
  std::unique_ptr<Shape> shape;
  std::vector<std::unique_ptr<Element>> elements;  // stacking order, first printed first
  std::unique_ptr<Tween> tween;
  std::unique_ptr<ActionScript> script;
  String label;  // empty: no label
  uint32_t labelKind = 0;
  LibraryNumber sound = 0;               // 0: no sound
  std::unique_ptr<SoundInfo> soundInfo;  // set together with sound
};

}  // namespace orvex
