/*
 * Reads a SWF file's tags directly with SwfReader and gathers definition counts and per-timeline
 * placement facts into a MovieFacts. scanMovie walks the tag stream. A DefineSprite pushes an
 * entry on a stack, and the tags after it belong to that sprite until its End tag or until its
 * declared length is used up. Placement tags add depths to pending sets, removals take them out
 * again, and ShowFrame moves what is left into the shown sets. Codes not handled here go to
 * scanTextTag. A failed open or header returns the default facts, with readable false.
 */
#include "tests/xfl/movie_facts.h"

#include <map>

#include "stream/file_input_stream.h"
#include "swf/swf_reader.h"
#include "tests/xfl/text_facts.h"

namespace orvex::test {
namespace {

// PlaceObject2/3 flags (the first flag byte).
constexpr uint8_t kHasClipDepth = 0x40;
constexpr uint8_t kHasName = 0x20;
constexpr uint8_t kHasRatio = 0x10;
constexpr uint8_t kHasColorTransform = 0x08;
constexpr uint8_t kHasMatrix = 0x04;
constexpr uint8_t kHasCharacter = 0x02;
// PlaceObject3's second flag byte.
constexpr uint8_t kHasClassName = 0x08;

// Reads a PlaceObject2 body (third false) or a PlaceObject3 body. Only a placement that names a
// character is recorded, and the optional fields are read in flag order because the clip depth
// comes last.
void readPlacement(SwfReader& r, bool third, TimelineFacts& timeline) {
  const uint8_t flags = r.readU8();
  const uint8_t flags2 = third ? r.readU8() : 0;
  // Players read a class name only when its own flag is set, whatever
  // HasImage says; movies rely on it.
  if (third && (flags2 & kHasClassName)) r.readString();
  const uint16_t depth = r.readU16();
  // A placement without a character only changes an object already there, so it adds nothing.
  if (!(flags & kHasCharacter)) return;
  timeline.pendingDepths.insert(depth);
  timeline.placedCharacters.insert(r.readU16());
  if (flags & kHasMatrix) r.readMatrix();
  if (flags & kHasColorTransform) r.readColorTransform(true);
  if (flags & kHasRatio) r.readU16();
  if (flags & kHasName) r.readString();
  // The clip depth is read only when its flag is set; a nonzero value marks the depth as a mask.
  if ((flags & kHasClipDepth) && r.readU16() != 0) timeline.pendingMasks.insert(depth);
}

// A removal before the next ShowFrame keeps the object out of the shown sets.
void removeDepth(TimelineFacts& timeline, uint16_t depth) {
  timeline.pendingDepths.erase(depth);
  timeline.pendingMasks.erase(depth);
}

// Moves what was placed in this frame into the shown sets and starts the next frame empty.
void showFrame(TimelineFacts& timeline) {
  ++timeline.frames;
  timeline.placedDepths.insert(timeline.pendingDepths.begin(), timeline.pendingDepths.end());
  timeline.maskDepths.insert(timeline.pendingMasks.begin(), timeline.pendingMasks.end());
  timeline.pendingDepths.clear();
  timeline.pendingMasks.clear();
}

}  // namespace

MovieFacts scanMovie(const std::filesystem::path& swf) {
  MovieFacts facts;
  FileInputStream file;
  if (file.open(swf) != kNoError) return facts;
  SwfReader r;
  if (!r.readHeader(file)) return facts;
  // Skips the frame size, frame rate and frame count.
  r.readRect();
  r.readU16();
  r.readU16();
  struct Open {
    size_t sprite;
    uint32_t end;
  };
  std::vector<Open> open;  // sprites whose tags are being read, innermost last
  std::map<uint16_t, size_t> spriteOf;  // character id -> sprite index
  while (r.errorCode() == kNoError) {
    if (open.empty() && r.consumed() + 8 >= r.limit()) break;  // FileLength counts the 8 header bytes
    if (!open.empty() && r.consumed() >= open.back().end) {    // a sprite that ends without an End tag
      open.pop_back();
      continue;
    }
    const TagHeader tag = r.readTagHeader();
    if (r.errorCode() != kNoError) break;
    // Where this tag's body ends; every case is measured against it.
    const uint32_t end = r.consumed() + tag.length;
    TimelineFacts& timeline = open.empty() ? facts.main : facts.sprites[open.back().sprite];
    // An End tag at top level ends the movie; inside a sprite, the rest of the sprite is skipped
    // and the sprite is closed.
    if (tag.code == 0) {
      if (open.empty()) break;
      r.skip(open.back().end - r.consumed());
      open.pop_back();
      continue;
    }
    if (tag.code == 39) {  // DefineSprite: its tags follow inside it
      // Maps the sprite's character id to its index in facts.sprites, so that ExportAssets can
      // mark it later; the frame count after it is skipped.
      spriteOf.emplace(r.readU16(), facts.sprites.size());
      r.readU16();
      open.push_back({facts.sprites.size(), end});
      facts.sprites.emplace_back();
      continue;
    }
    switch (tag.code) {
      case 2: case 22: case 32: case 83: ++facts.shapes; break;
      case 46: case 84: ++facts.morphShapes; break;
      case 6: case 21: case 35: case 90: case 20: case 36: ++facts.bitmaps; break;
      case 1: showFrame(timeline); break;
      // PlaceObject gives the character before the depth.
      case 4:
        timeline.placedCharacters.insert(r.readU16());
        timeline.pendingDepths.insert(r.readU16());
        break;
      // RemoveObject carries a character id before the depth; RemoveObject2 carries only the
      // depth.
      case 5:
        r.readU16();
        removeDepth(timeline, r.readU16());
        break;
      case 28: removeDepth(timeline, r.readU16()); break;
      case 56:  // ExportAssets
        for (uint16_t n = r.readU16(); n > 0 && r.errorCode() == kNoError; --n) {
          const uint16_t id = r.readU16();
          facts.linked.insert(id);
          const auto sprite = spriteOf.find(id);
          // The name is read for every entry, even for ids that are not sprites, so the reader
          // stays in step.
          if (r.readString().view().starts_with(u"__Packages") && sprite != spriteOf.end())
            facts.sprites[sprite->second].packagesClip = true;
        }
        break;
      case 76:  // SymbolClass
        for (uint16_t n = r.readU16(); n > 0 && r.errorCode() == kNoError; --n) {
          facts.linked.insert(r.readU16());
          r.readString();
        }
        break;
      case 26: readPlacement(r, false, timeline); break;
      case 70: readPlacement(r, true, timeline); break;
      // Tags not counted here may be text or font definitions for scanTextTag.
      default: scanTextTag(r, tag.code, end, facts); break;
    }
    if (r.consumed() > end) return facts;  // misread: the facts are no good
    // Any part of the body that was not read is skipped, so the next header is read at the right
    // place.
    r.skip(end - r.consumed());
  }
  facts.readable = r.errorCode() == kNoError;
  return facts;
}

}  // namespace orvex::test
