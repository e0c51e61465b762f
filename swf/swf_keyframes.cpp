// Writing an object's keyframes when it leaves its layer.
#include <algorithm>

#include "swf/layer_padding.h"
#include "swf/shape_tween_builder.h"
#include "swf/swf_converter.h"
#include "swf/swf_play_list.h"

namespace orvex {

void SwfPlayList::endObject(SwfLayer& entry) {
  if (entry.isSpent()) return;
  const uint32_t frames = recordedFrames(entry);
  if (entry.outputLayer) {
    // At most a blank clip and a keyframe per recorded change, or the two
    // shapes of a morph.
    if (const MorphPair* morph = converter_.findMorph(entry.character)) {
      if (converter_.spendPlaybackBudget(3 + morph->start->records.size() + morph->end->records.size()))
        writeMorphKeyframes(entry, frames, *morph);
    } else if (converter_.spendPlaybackBudget(2 + entry.moves.size())) {
      writeKeyframes(entry, frames);
    }
  }
  entry.character = 0;
  clearPending(entry);
  entry.moves.clear();
  entry.moves.shrink_to_fit();
  spent_[RevivalKey{entry.depth, entry.clipDepth, entry.mask}].push_back(&entry);
}

void SwfPlayList::writeKeyframes(SwfLayer& entry, uint32_t frames) {
  Layer& layer = *entry.outputLayer;
  padLayer(layer, entry.startFrame);
  // Every frame that changed something other than the ratio alone starts a
  // keyframe, even when the values equal the previous ones. Frames that
  // changed nothing are absent from the recorded list.
  SwfMove state;
  const auto& moves = entry.moves;
  size_t next = 0;
  uint32_t start = 0;
  while (start < frames) {
    if (next < moves.size() && moves[next].frame == start) state.apply(*moves[next++].move);
    while (next < moves.size() && moves[next].move->isRatioOnly()) ++next;
    const uint32_t end = next < moves.size() ? std::min<uint32_t>(moves[next].frame, frames) : frames;
    FrameClip* clip = layer.appendClip(static_cast<uint16_t>(end - start));
    clip->addElement(makeElement(&state, entry.character));
    start = end;
  }
}

void SwfPlayList::writeMorphKeyframes(SwfLayer& entry, uint32_t frames, const MorphPair& morph) {
  // The morph runs from the start shape in its first frame to the end shape
  // in its last, in its own coordinates: the placement's matrix, colour
  // transform and ratios are not used.
  Layer& layer = *entry.outputLayer;
  padLayer(layer, entry.startFrame);
  if (frames >= 2) {
    FrameClip* tween = layer.appendClip(static_cast<uint16_t>(frames - 1), buildShapeTween(*morph.start, *morph.end));
    tween->setShape(morph.start->clone());
    layer.appendClip(1)->setShape(morph.end->clone());
  } else {
    layer.appendClip(1)->setShape(morph.start->clone());
  }
}

}  // namespace orvex
