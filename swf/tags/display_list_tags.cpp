// PlaceObject, PlaceObject2, PlaceObject3, RemoveObject and RemoveObject2:
// edits of the display list of the timeline being read.
#include <memory>
#include <vector>

#include "as2/movie_scripts.h"
#include "swf/records/filter_reader.h"
#include "swf/swf_converter.h"
#include "swf/tags/frame_script.h"
#include "swf/tags/tag_handlers.h"
#include "swf/timeline/play_list.h"

namespace orvex::tags {
// The fields are read without checking each one; the single error check after the switch catches a
// failure anywhere in them.
bool placeObject(SwfConverter& c, SwfPlayList& playList, uint8_t version) {
  auto move = std::make_unique<SwfMove>();
  uint16_t depth = 0;
  uint16_t clipDepth = 0;
  LibraryNumber character = 0;
  switch (version) {
    case 1:
      // CharacterId, Depth, Matrix, and a colour transform without alpha
      // when the tag goes on.
      character = c.lookupCharacter(c.readU16());
      depth = c.readU16();
      move->matrix = c.readMatrix();
      move->flags = SwfMove::kHasCharacter | SwfMove::kMatrix;
      // PlaceObject has no flags, so its colour transform exists only if the tag still holds
      // bytes.
      if (c.remaining() > 0) {
        move->colorTransform = c.readColorTransform(false);
        move->flags |= SwfMove::kColorTransform;
      }
      break;
    case 2:
    case 3: {
      const uint16_t flags = version == 2 ? c.readU8() : c.readU16();
      // The raw tag bits are stored and tested with the SwfMove constants, so the reads below
      // follow the tag's field order.
      move->flags = flags;
      depth = c.readU16();
      if (flags & SwfMove::kClassName) move->className = c.readString(-1);
      if (flags & SwfMove::kHasCharacter) character = c.lookupCharacter(c.readU16());
      if (flags & SwfMove::kMatrix) move->matrix = c.readMatrix();
      if (flags & SwfMove::kColorTransform) move->colorTransform = c.readColorTransform(true);
      if (flags & SwfMove::kRatio) move->ratio = c.readU16();
      if (flags & SwfMove::kName) move->name = c.readString(-1);
      // The clip depth is not stored in the move but passed to the play list with the depth and
      // character.
      if (flags & SwfMove::kClipDepth) clipDepth = c.readU16();
      if (flags & SwfMove::kFilters) move->filters = readFilterList(c);
      if (flags & SwfMove::kBlendMode) move->blendMode = c.readU8();
      // Some writers set the flag without the byte.
      if ((flags & SwfMove::kCacheAsBitmap) && c.remaining() > 0) move->cacheAsBitmap = c.readU8() != 0;
      if (flags & SwfMove::kVisible) move->visible = c.readU8() != 0;
      if (flags & SwfMove::kBackgroundColor) move->backgroundColor = c.readColor(true);
      if (flags & SwfMove::kClipActions) {
        // CLIPACTIONS, the rest of the tag, decompiled into the move.
        std::vector<uint8_t> data;
        c.readRestOfTag(data);
        move->clipActions = std::make_unique<ActionScript>();
        const as2::DecompileResult result =
            as2::decompileHandlers(as2::HandlerList::ClipActions, data, c.version(), *move->clipActions->root);
        if (!result.complete)
          c.warn(String::format(u"clip actions of the instance at depth %d in %s: %s", depth,
                                framePlace(c, playList), result.problem));
      }
      break;
    }
    default:
      c.fail(kErrorBadFormat);
      break;
  }
  // Any failed read, or an unknown version, is reported as bad format and nothing is placed.
  if (c.errorCode() != kNoError) {
    c.fail(kErrorBadFormat);
    return false;
  }
  // The play list takes ownership of the move.
  playList.placeObject(depth, character, clipDepth, std::move(move));
  return true;
}

bool removeObject(SwfConverter& c, SwfPlayList& playList, uint8_t version) {
  // RemoveObject: CharacterId, Depth. RemoveObject2: Depth.
  const bool anyCharacter = version != 1;
  // RemoveObject2 has no character, so it passes 0 and lets the play list remove whatever is at
  // the depth.
  const LibraryNumber character = anyCharacter ? 0 : c.lookupCharacter(c.readU16());
  const uint16_t depth = c.readU16();
  if (c.errorCode() != kNoError) {
    c.fail(kErrorBadFormat);
    return false;
  }
  playList.removeObject(depth, anyCharacter, character);
  return true;
}

}  // namespace orvex::tags
