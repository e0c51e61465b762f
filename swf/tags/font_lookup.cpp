/*
 * Resolves a tag's font id to the font symbol defined under it.
 */
#include "swf/tags/font_lookup.h"

#include "swf/swf_converter.h"

namespace orvex {

Font* lookupFont(const SwfConverter& converter, uint16_t fontId) {
  Symbol* symbol = converter.document().findSymbol(converter.lookupCharacter(fontId));
  return dynamic_cast<Font*>(symbol);
}

}  // namespace orvex
