/*
 * Adds a decoded bitmap to the document's library under its symbol name unless the converter's
 * holdPiece refuses its bytes. It also formats the warning for a bitmap left out, and reads a byte
 * count from a stream in chunks that each fit one int32_t read.
 */
#include "swf/tags/bitmap_symbols.h"

#include <algorithm>

#include "model/document.h"
#include "resources/string_ids.h"
#include "swf/swf_converter.h"

namespace orvex {

void addBitmap(SwfConverter& converter, const BitmapDefinition& definition, std::unique_ptr<Bitmap> bitmap) {
  bitmap->name = String::formatEntry(ids::kSymbolName, definition.number);
  // A refused bitmap is not added and is freed with its unique_ptr when this returns.
  if (!converter.holdPiece(bitmap->heldBytes(),
                           String::format(u"bitmap \"%s\" (character %d)", bitmap->name, definition.characterId)))
    return;
  converter.document().addSymbol(definition.number, std::move(bitmap));
}

void warnBitmap(SwfConverter& converter, const BitmapDefinition& definition, std::string_view why) {
  const String name = String::formatEntry(ids::kSymbolName, definition.number);
  converter.warn(String::format(u"bitmap \"%s\" (character %d): %s", name, definition.characterId, why));
}

bool readExactly(InputStream& stream, uint8_t* out, size_t count) {
  constexpr size_t kChunk = size_t{1} << 30;
  while (count > 0) {
    // Each chunk is at most 1 GiB, so 3 GiB takes three reads.
    const int32_t asked = static_cast<int32_t>(std::min(count, kChunk));
    if (stream.read(out, asked) != asked) return false;
    out += asked;
    count -= static_cast<size_t>(asked);
  }
  return true;
}

}  // namespace orvex
