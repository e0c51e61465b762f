/*
 * Builds frame clips and replaces their owned shape and script through replaceOwned, which keeps
 * an object passed in a second time.
 */
#include "model/frame_clip.h"

#include "model/replace_owned.h"

namespace orvex {

FrameClip::FrameClip(uint16_t start, uint16_t duration, std::unique_ptr<Tween> tween)
    : start(start), duration(duration), tween(std::move(tween)) {}

FrameClip::~FrameClip() = default;

void FrameClip::setShape(std::unique_ptr<Shape> value) { replaceOwned(shape, std::move(value)); }

void FrameClip::setScript(std::unique_ptr<ActionScript> value) { replaceOwned(script, std::move(value)); }

// A tween alone does not make a keyframe non-blank.
bool FrameClip::isBlank() const { return !shape && elements.empty() && !script && label.empty() && sound == 0; }

}  // namespace orvex
