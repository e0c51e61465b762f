// Writing an object's keyframes when it leaves its layer.
#include <algorithm>

#include "geometry/morph_interpolation.h"
#include "geometry/shape_tween_builder.h"
#include "model/layer_padding.h"
#include "swf/swf_converter.h"
#include "swf/timeline/morph_keyframes.h"
#include "swf/timeline/play_list.h"

namespace orvex {

void SwfPlayList::endObject(SwfLayer& entry) {
  if (entry.isSpent()) return;
  const uint32_t frames = recordedFrames(entry);
  if (entry.outputLayer) {
    // At most a blank clip and a keyframe per recorded change, or the two
    // shapes of a morph.
    if (const MorphPair* morph = converter_.findMorph(entry.character)) {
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
  // What the movie shows: the morph at the placement's ratio, through its
  // matrix and colour transform. Its other groups (filters, blend mode,
  // names) have no place on a shape.
  Layer& layer = *entry.outputLayer;
  padLayer(layer, entry.startFrame);
  std::vector<MorphStep> steps;
  SwfMove state;
  for (const SwfLayer::Recorded& recorded : entry.moves) {
    state.apply(*recorded.move);
    MorphStep step{recorded.frame, 0, {}, {}};
    if (state.flags & SwfMove::kRatio) step.ratio = state.ratio;
    if (state.flags & SwfMove::kMatrix) step.matrix = state.matrix;
    if (state.flags & SwfMove::kColorTransform) step.colorTransform = state.colorTransform;
    if (steps.empty() && step.frame != 0) steps.push_back({});
    if (!steps.empty() && steps.back().ratio == step.ratio && steps.back().matrix == step.matrix &&
        steps.back().colorTransform == step.colorTransform)
      continue;
    steps.push_back(step);
  }
  if (steps.empty()) steps.push_back({});

  auto shapeAt = [&morph](const MorphStep& step) {
    std::unique_ptr<Shape> shape = interpolateMorph(morph, step.ratio);
    placeShape(*shape, step.matrix, step.colorTransform);
    return shape;
  };
  const uint64_t shapeCost = 1 + morph.start->records.size() + morph.end->records.size();
  for (const MorphKeyframe& key : planMorphKeyframes(steps, std::max<uint32_t>(frames, 1))) {
    if (!converter_.spendPlaybackBudget(key.tweenTo ? 2 * shapeCost : shapeCost)) return;
    std::unique_ptr<Shape> shape = shapeAt(steps[key.step]);
    std::unique_ptr<ShapeTween> tween;
    if (key.tweenTo) tween = buildShapeTween(*shape, *shapeAt(steps[*key.tweenTo]));
    layer.appendClip(static_cast<uint16_t>(key.duration), std::move(tween))->setShape(std::move(shape));
  }
}

}  // namespace orvex
