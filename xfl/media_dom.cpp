// Media items of the library sections, and embedded assets.
#include "base/safe_file_name.h"
#include "model/binary_data.h"
#include "model/bitmap.h"
#include "model/sound.h"
#include "model/video.h"
#include "xfl/file_output_stream.h"
#include "xfl/xfl_dom_writer.h"
#include "xfl/xfl_writer.h"

namespace orvex {

bool XflDOMWriter::writeMediaItem(const Symbol& symbol) {
  if (symbol.kind() == SymbolKind::Bitmap) return writeBitmapItem(symbol);
  if (const auto* sound = dynamic_cast<const Sound*>(&symbol)) return writeSoundItem(*sound);
  if (const auto* video = dynamic_cast<const Video*>(&symbol)) return writeVideoItem(*video);
  return ok();
}

bool XflDOMWriter::writeAssetFile(const Symbol& symbol) {
  if (const auto* bitmap = dynamic_cast<const Bitmap*>(&symbol)) {
    // assets/<class name>.png; the class name comes from the movie, so it
    // only ever names a file inside the assets folder.
    const std::filesystem::path path =
        project_.assetsFolder() / std::filesystem::path(safeFileName(symbol.linkageClassName.view()) + u".png");
    return writeBitmapFile(*bitmap, path) != FileResult::Failed;
  }
  if (const auto* data = dynamic_cast<const BinaryData*>(&symbol)) {
    // assets/<class name>.dat: the bytes as they are, from memory or from
    // the file the import streamed them to.
    FileOutputStream file;
    const std::filesystem::path path =
        project_.assetsFolder() / std::filesystem::path(safeFileName(symbol.linkageClassName.view()) + u".dat");
    if (!project_.createFile(path, file)) return false;
    if (!data->file.empty()) return copyFile(data->file, file);
    if (!data->data.empty() && !file.write(data->data.data(), data->data.size())) {
      project_.fail(file.errorCode());
      return false;
    }
    return ok();
  }
  return ok();
}

bool XflDOMWriter::copyFile(const std::filesystem::path& from, FileOutputStream& to) {
  platform::File source;
  ErrorCode code = source.openForReading(from);
  std::vector<uint8_t> chunk(code == kNoError ? size_t{1} << 16 : 0);
  while (code == kNoError) {
    const int64_t got = source.read(chunk.data(), chunk.size(), code);
    if (got <= 0) break;
    if (!to.write(chunk.data(), static_cast<size_t>(got))) code = to.errorCode();
  }
  if (code != kNoError) {
    project_.fail(code);
    return false;
  }
  return ok();
}

}  // namespace orvex
