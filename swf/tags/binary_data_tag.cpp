// DefineBinaryData: opaque bytes as a library item. Large data goes
// straight to a file of the import's scratch folder as it is read, rather
// than being held whole; without a scratch folder it is held, up to the
// limit of one piece.
#include <array>
#include <string>

#include "model/binary_data.h"
#include "model/document.h"
#include "model/error_text.h"
#include "platform/file.h"
#include "swf/swf_converter.h"
#include "swf/tags/tag_handlers.h"

namespace orvex::tags {
namespace {

// Data from this size on is streamed to a file when it can be.
constexpr uint32_t kStreamedFrom = 1 << 20;

// Copies the rest of the tag into a scratch file. Null with a warning when
// the file cannot be written (the tag is then skipped), or with the
// converter's error when the data ends short.
std::unique_ptr<BinaryData> streamToFile(SwfConverter& converter, LibraryNumber number, const String& what) {
  Document& document = converter.document();
  const std::filesystem::path path = document.scratchFolder / ("binary-" + std::to_string(number) + ".dat");
  ErrorCode code = platform::createFolders(document.scratchFolder);
  platform::File file;
  if (code == kNoError) code = file.createForWriting(path);
  if (code == kNoError) {
    document.scratchFiles.push_back(path);
    std::array<uint8_t, 1 << 16> chunk;
    const uint32_t size = converter.remaining();
    uint32_t copied = 0;
    while (copied < size) {
      const int32_t got = converter.read(chunk.data(), static_cast<int32_t>(std::min<size_t>(chunk.size(), size - copied)));
      if (got <= 0) {
        converter.fail(kErrorBadFormat);
        return nullptr;
      }
      if (!file.write(chunk.data(), static_cast<size_t>(got), code)) break;
      copied += static_cast<uint32_t>(got);
    }
    if (copied == size) return std::make_unique<BinaryData>(path, size);
  }
  converter.warn(String::format(u"%s: left out: its bytes could not be written to the import folder: %s", what,
                                errorText(code)));
  return nullptr;
}

}  // namespace

bool defineBinaryData(SwfConverter& converter, SwfPlayList&, uint8_t) {
  // Tag (u16), Reserved (u32), then the data up to the end of the tag.
  const uint16_t characterId = converter.readU16();
  const LibraryNumber number = converter.registerCharacter(characterId);
  if (number == 0) return false;
  converter.readU32();
  if (converter.errorCode() != kNoError) return false;
  Document& document = converter.document();
  const String what = String::format(u"binary data (character %d)", characterId);
  const uint32_t size = converter.remaining();
  std::unique_ptr<BinaryData> item;
  if (size >= kStreamedFrom && !document.scratchFolder.empty()) {
    item = streamToFile(converter, number, what);
    if (!item) return converter.errorCode() == kNoError;
  } else {
    if (size > document.limits.pieceBytes) {
      converter.warn(String::format(u"%s: left out: its %s are more than the %s one piece of a movie may take", what,
                                    sizeText(size), sizeText(document.limits.pieceBytes)));
      return true;
    }
    if (!converter.holdPiece(size, what)) return true;
    std::vector<uint8_t> data;
    if (!converter.readRestOfTag(data) || converter.errorCode() != kNoError) return false;
    item = std::make_unique<BinaryData>(std::move(data));
  }
  item->linkageExportForAS = true;
  item->linkageExportInFirstFrame = true;
  document.addSymbol(number, std::move(item));
  return true;
}

}  // namespace orvex::tags
