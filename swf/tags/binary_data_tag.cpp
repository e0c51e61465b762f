// DefineBinaryData: opaque bytes as a library item.
#include "model/binary_data.h"
#include "model/document.h"
#include "swf/swf_converter.h"
#include "swf/tags/tag_handlers.h"

namespace orvex::tags {

bool defineBinaryData(SwfConverter& converter, SwfPlayList&, uint8_t) {
  // Tag (u16), Reserved (u32), then the data up to the end of the tag.
  const uint16_t characterId = converter.readU16();
  const LibraryNumber number = converter.registerCharacter(characterId);
  if (number == 0) return false;
  converter.readU32();
  std::vector<uint8_t> data;
  if (!converter.readRestOfTag(data) || converter.errorCode() != kNoError) return false;
  auto item = std::make_unique<BinaryData>(std::move(data));
  item->linkageExportForAS = true;
  item->linkageExportInFirstFrame = true;
  converter.document().addSymbol(number, std::move(item));
  return true;
}

}  // namespace orvex::tags
