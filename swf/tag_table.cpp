/*
 * Maps each tag code to the handler that decodes it and the variant passed along, in one array
 * indexed by code and filled at compile time; tagEntry looks a code up for the tag loop. Entries
 * never set keep a null handler, which marks a tag to skip, and codes past the table answer the
 * same way. One handler serves a whole tag family, its variant telling the versions apart; where
 * two codes share a handler and a variant, such as the two EnableDebugger or SoundStreamHead
 * codes, the handler sees no difference between them.
 */
#include "swf/tag_table.h"

#include <array>
#include <cstddef>

#include "swf/tag_codes.h"
#include "swf/tags/tag_handlers.h"

namespace orvex {
namespace {

// Codes above the last one listed are all skipped.
constexpr size_t kTableSize = kTagPlaceObject4 + 1;

constexpr std::array<TagEntry, kTableSize> makeTable() {
  // Value-initialised: every entry starts with a null handler and variant 0, so any code not set
  // below stays skipped.
  std::array<TagEntry, kTableSize> t{};
  // Variant defaults to 0 for tags with one version; setting the same code twice keeps the later
  // entry.
  auto set = [&t](uint16_t code, TagHandler handler, uint8_t variant = 0) { t[code] = {handler, variant}; };

  // A null handler marks a tag that is read past for now; its handler is
  // the one named in the comment (tag_handlers.h).
  set(kTagShowFrame, tags::showFrame);
  set(kTagFrameLabel, tags::frameLabel);
  set(kTagPlaceObject, tags::placeObject, 1);
  set(kTagPlaceObject2, tags::placeObject, 2);
  set(kTagPlaceObject3, tags::placeObject, 3);
  // PlaceObject4 is PlaceObject3 followed by an AMF block, which is not
  // needed (the tag loop skips it).
  set(kTagPlaceObject4, tags::placeObject, 3);
  set(kTagRemoveObject, tags::removeObject, 1);
  set(kTagRemoveObject2, tags::removeObject, 2);

  set(kTagSetBackgroundColor, tags::setBackgroundColor);
  set(kTagFileAttributes, tags::fileAttributes);
  set(kTagEnableDebugger, tags::enableDebugger);
  set(kTagEnableDebugger2, tags::enableDebugger);
  set(kTagMetadata, tags::metadata);
  set(kTagExportAssets, tags::exportAssets);
  set(kTagSymbolClass, tags::symbolClass);
  set(kTagDefineScalingGrid, tags::defineScalingGrid);
  set(kTagDefineBinaryData, tags::defineBinaryData);
  // DefineSprite (39) opens a timeline: the tag loop handles it itself.

  set(kTagDefineShape, tags::defineShape, 1);
  set(kTagDefineShape2, tags::defineShape, 2);
  set(kTagDefineShape3, tags::defineShape, 3);
  set(kTagDefineShape4, tags::defineShape, 4);
  set(kTagDefineMorphShape, tags::defineMorphShape, 1);
  set(kTagDefineMorphShape2, tags::defineMorphShape, 2);

  set(kTagDefineBits, tags::defineBitsJpeg, 1);
  set(kTagDefineBitsJpeg2, tags::defineBitsJpeg, 2);
  set(kTagDefineBitsJpeg3, tags::defineBitsJpeg, 3);
  set(kTagDefineBitsJpeg4, tags::defineBitsJpeg, 4);
  set(kTagDefineBitsLossless, tags::defineBitsLossless, 1);
  set(kTagDefineBitsLossless2, tags::defineBitsLossless, 2);
  set(kTagJpegTables, tags::jpegTables);

  set(kTagDefineFont, tags::defineFont, 1);
  set(kTagDefineFont2, tags::defineFont, 2);
  set(kTagDefineFont3, tags::defineFont, 3);
  set(kTagDefineFont4, tags::defineFont, 4);
  set(kTagDefineFontInfo, tags::defineFontInfo, 1);
  set(kTagDefineFontInfo2, tags::defineFontInfo, 2);
  set(kTagDefineFontName, tags::defineFontName);
  set(kTagDefineText, tags::defineText, 1);
  set(kTagDefineText2, tags::defineText, 2);
  set(kTagDefineEditText, tags::defineEditText);

  set(kTagDefineSound, tags::defineSound);
  set(kTagStartSound, tags::startSound, 1);
  set(kTagStartSound2, tags::startSound, 2);
  set(kTagSoundStreamHead, tags::soundStreamHead);
  set(kTagSoundStreamHead2, tags::soundStreamHead);
  set(kTagSoundStreamBlock, tags::soundStreamBlock);
  set(kTagDefineVideoStream, tags::defineVideoStream);
  set(kTagVideoFrame, tags::videoFrame);

  set(kTagDefineButton, tags::defineButton, 1);
  set(kTagDefineButton2, tags::defineButton, 2);
  set(kTagDefineButtonSound, tags::defineButtonSound);
  set(kTagDefineButtonCxform, tags::defineButtonCxform);

  set(kTagDoAction, tags::doAction);
  set(kTagDoInitAction, tags::doInitAction);
  set(kTagDoAbcDefine, tags::doAbc, 0);
  set(kTagDoAbc, tags::doAbc, 1);
  return t;
}

// Being constexpr, the call runs at compile time, so the table needs no start-up work and a lookup
// is plain indexing.
constexpr std::array<TagEntry, kTableSize> kTagTable = makeTable();

}  // namespace

// Codes from kTableSize on get a default TagEntry, a null handler with variant 0, exactly like an
// unset code, so the caller needs one check for both cases.
TagEntry tagEntry(uint16_t code) { return code < kTableSize ? kTagTable[code] : TagEntry{}; }

}  // namespace orvex
