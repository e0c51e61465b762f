// The changes that PlaceObject tags make to one depth, and, accumulated
// over frames, the full state of a placed object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/string.h"
#include "model/action_script.h"
#include "model/element.h"
#include "model/filter_list.h"
#include "model/primitives.h"
#include "model/symbol.h"

namespace orvex {

struct SwfMove {
  // Which groups are present: PlaceObject3's two flag bytes read as one
  // little-endian 16-bit value (PlaceObject2 has the low byte only).
  static constexpr uint16_t kMove = 0x0001;  // modifies an object; not examined
  static constexpr uint16_t kHasCharacter = 0x0002;
  static constexpr uint16_t kMatrix = 0x0004;
  static constexpr uint16_t kColorTransform = 0x0008;
  static constexpr uint16_t kRatio = 0x0010;
  static constexpr uint16_t kName = 0x0020;
  static constexpr uint16_t kClipDepth = 0x0040;
  static constexpr uint16_t kClipActions = 0x0080;
  static constexpr uint16_t kFilters = 0x0100;
  static constexpr uint16_t kBlendMode = 0x0200;
  static constexpr uint16_t kCacheAsBitmap = 0x0400;
  static constexpr uint16_t kClassName = 0x0800;
  static constexpr uint16_t kHasImage = 0x1000;  // carried in the flags only
  static constexpr uint16_t kVisible = 0x2000;
  static constexpr uint16_t kBackgroundColor = 0x4000;

  SwfMove() = default;
  // Deep copy: the filters and the clip actions are copied.
  SwfMove(const SwfMove& other);
  SwfMove& operator=(const SwfMove&) = delete;

  // Copies every group present in `source` over this move's and adds
  // source's flags to this move's.
  void apply(const SwfMove& source);

  // A ratio change and nothing else (as video players and morphs play
  // them): it never starts a keyframe.
  bool isRatioOnly() const { return flags == (kMove | kRatio) && ratio != 0; }

  uint16_t flags = 0;
  Matrix matrix;
  ColorTransform colorTransform;
  std::unique_ptr<FilterList> filters;
  uint16_t ratio = 0;
  String className;
  String name;
  uint8_t blendMode = 0;
  bool cacheAsBitmap = false;
  bool visible = false;
  Color backgroundColor;
  // The decompiled clip actions; null until a decompiler fills them in.
  std::unique_ptr<ActionScript> clipActions;
};

// The element that shows `character` during a keyframe whose accumulated
// state is `state` (null: nothing changed but the placement). The ratio is
// not carried over.
std::unique_ptr<Element> makeElement(const SwfMove* state, LibraryNumber character);

}  // namespace orvex
