// Tags that give defined characters names for scripts and a scaling grid.
#include "model/document.h"
#include "model/movie_clip.h"
#include "swf/swf_converter.h"
#include "swf/tags/tag_handlers.h"

namespace orvex::tags {

bool exportAssets(SwfConverter& converter, SwfPlayList&, uint8_t) {
  // Count (u16), then Count times: Tag (u16) and Name (STRING).
  const uint16_t count = converter.readU16();
  for (uint32_t i = 0; i < count && converter.errorCode() == kNoError; ++i) {
    const uint16_t characterId = converter.readU16();
    const String name = converter.readString(-1);
    if (converter.errorCode() != kNoError) break;
    const LibraryNumber number = converter.lookupCharacter(characterId);
    if (number == kNoSymbol) continue;
    if (Symbol* symbol = converter.document().findSymbol(number)) {
      symbol->linkageIdentifier = name;
      symbol->linkageExportForAS = true;
      symbol->linkageExportInFirstFrame = true;
    }
  }
  return converter.errorCode() == kNoError;
}

bool symbolClass(SwfConverter& converter, SwfPlayList&, uint8_t) {
  // NumSymbols (u16), then NumSymbols times: Tag (u16) and Name (STRING).
  // Tag 0 names the document class.
  const uint16_t count = converter.readU16();
  for (uint32_t i = 0; i < count && converter.errorCode() == kNoError; ++i) {
    const uint16_t characterId = converter.readU16();
    const String name = converter.readString(-1);
    if (converter.errorCode() != kNoError) break;
    if (characterId == 0) {
      converter.document().documentClass = name;
      continue;
    }
    const LibraryNumber number = converter.lookupCharacter(characterId);
    if (number == kNoSymbol) continue;
    if (Symbol* symbol = converter.document().findSymbol(number)) symbol->linkageClassName = name;
  }
  return converter.errorCode() == kNoError;
}

bool defineScalingGrid(SwfConverter& converter, SwfPlayList&, uint8_t) {
  // CharacterId (u16), Splitter (RECT).
  const uint16_t characterId = converter.readU16();
  const Rect splitter = converter.readRect();
  if (converter.errorCode() != kNoError) return false;
  const LibraryNumber number = converter.lookupCharacter(characterId);
  Symbol* symbol = number == kNoSymbol ? nullptr : converter.document().findSymbol(number);
  // Only movie clips and buttons carry a grid.
  if (symbol && (symbol->kind() == SymbolKind::MovieClip || symbol->kind() == SymbolKind::Button))
    if (auto* clip = dynamic_cast<MovieClip*>(symbol)) clip->scaleGrid = splitter;
  return true;
}

}  // namespace orvex::tags
