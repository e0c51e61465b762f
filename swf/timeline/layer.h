// One object at one depth of a timeline being played back, from the frame
// it was placed until it is removed or replaced, and the sibling lists that
// order the layers of objects under a mask or at the top of a timeline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "model/layer.h"
#include "model/symbol.h"
#include "swf/timeline/move.h"

namespace orvex {

struct SwfLayer;

// The members of one sibling list in increasing depth. Only the first and
// the last member of each depth are kept: they are all that inserting needs.
class SiblingList {
 public:
  // Inserts `entry` after the last member of a smaller depth (after the
  // first member when that one has the entry's depth) and returns the
  // member it now follows, or null when it became the first member.
  SwfLayer* insert(SwfLayer* entry);

 private:
  struct Ends {
    SwfLayer* first;
    SwfLayer* last;
  };
  std::map<uint16_t, Ends> byDepth_;
};

// An entry is placed (no output layer yet: it was placed in the frame being
// built), live (an output layer and a character) or spent (character 0:
// removed, replaced or moved to another layer; it stays so that its layer
// can be taken up by the next object at its depth).
struct SwfLayer {
  static constexpr size_t kNotPending = static_cast<size_t>(-1);

  // The changes recorded at one ShowFrame.
  struct Recorded {
    uint16_t frame;  // offset from startFrame
    std::unique_ptr<SwfMove> move;
  };

  SwfLayer(uint16_t depth, uint16_t clipDepth, LibraryNumber character, uint16_t startFrame)
      : depth(depth), clipDepth(clipDepth), character(character), startFrame(startFrame) {}

  // An object whose clip depth reaches its own depth masks the depths up to
  // its clip depth. Clip depth 0 is an ordinary object, also at depth 0.
  bool isMask() const { return clipDepth != 0 && clipDepth >= depth; }
  bool isSpent() const { return character == 0; }

  uint16_t depth;
  uint16_t clipDepth;
  LibraryNumber character;  // 0: spent; kNoSymbol: an undefined character
  uint16_t startFrame;
  // Only the frames that changed something are kept: a frame without an
  // entry here changed nothing.
  std::vector<Recorded> moves;
  std::unique_ptr<SwfMove> pending;  // changes since the last ShowFrame
  Layer* outputLayer = nullptr;      // owned by the timeline
  SwfLayer* mask = nullptr;          // the mask that covers the object
  SiblingList masked;                // for a mask: the objects it covers

  // Bookkeeping of the play list.
  size_t slot = 0;                // position in the play list's storage
  size_t pendingSlot = kNotPending;  // position in its list of pending changes
};

}  // namespace orvex
