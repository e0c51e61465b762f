/*
 * Merges and converts placement changes. apply lays a later move over an earlier one group by
 * group, so folding every recorded move in order yields an object's full state. makeElement then
 * turns such a state into the element shown by a keyframe.
 */
#include "swf/timeline/move.h"

namespace orvex {

// Calls clone on the filter list and clip actions so the new move holds its own; a null pointer
// stays null.
SwfMove::SwfMove(const SwfMove& other)
    : flags(other.flags),
      matrix(other.matrix),
      colorTransform(other.colorTransform),
      filters(other.filters ? other.filters->clone() : nullptr),
      ratio(other.ratio),
      className(other.className),
      name(other.name),
      blendMode(other.blendMode),
      cacheAsBitmap(other.cacheAsBitmap),
      visible(other.visible),
      backgroundColor(other.backgroundColor),
      clipActions(other.clipActions ? other.clipActions->clone() : nullptr) {}

void SwfMove::apply(const SwfMove& source) {
  const uint16_t f = source.flags;
  if (f & kMatrix) matrix = source.matrix;
  if (f & kColorTransform) colorTransform = source.colorTransform;
  // A present filter group with no filters clears the earlier filters instead of keeping them.
  if (f & kFilters) filters = source.filters ? source.filters->clone() : nullptr;
  if (f & kRatio) ratio = source.ratio;
  if (f & kClassName) className = source.className;
  if (f & kName) name = source.name;
  if (f & kBlendMode) blendMode = source.blendMode;
  if (f & kCacheAsBitmap) cacheAsBitmap = source.cacheAsBitmap;
  if (f & kVisible) visible = source.visible;
  if (f & kBackgroundColor) backgroundColor = source.backgroundColor;
  if (f & kClipActions) clipActions = source.clipActions ? source.clipActions->clone() : nullptr;
  // Flags only accumulate: a group once present stays present in the merged state.
  flags |= f;
}

std::unique_ptr<Element> makeElement(const SwfMove* state, LibraryNumber character) {
  auto element = std::make_unique<Element>(character);
  if (!state) return element;
  const uint16_t f = state->flags;
  if (f & SwfMove::kMatrix) element->matrix = state->matrix;
  if (f & SwfMove::kColorTransform) element->colorTransform = state->colorTransform;
  if ((f & SwfMove::kFilters) && state->filters) element->filters = state->filters->clone();
  if ((f & SwfMove::kClipActions) && state->clipActions) element->clipActions = state->clipActions->clone();
  if (f & SwfMove::kBlendMode) element->blendMode = state->blendMode;
  if (f & SwfMove::kCacheAsBitmap) element->cacheAsBitmap = state->cacheAsBitmap;
  if (f & SwfMove::kClassName) element->className = state->className;
  // kHasImage has no field of its own; its flag alone sets exportAsBitmap.
  if (f & SwfMove::kHasImage) element->exportAsBitmap = true;
  if (f & SwfMove::kVisible) element->visible = state->visible;
  if (f & SwfMove::kBackgroundColor) {
    element->backgroundColor = state->backgroundColor;
    // A present background colour also turns noBackground off.
    element->noBackground = false;
  }
  if (f & SwfMove::kName) element->name = state->name;
  return element;
}

}  // namespace orvex
