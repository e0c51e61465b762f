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
    // assets/<class name>.dat: the bytes as they are.
    FileOutputStream file;
    const std::filesystem::path path =
        project_.assetsFolder() / std::filesystem::path(safeFileName(symbol.linkageClassName.view()) + u".dat");
    if (!project_.createFile(path, file)) return false;
    if (!data->data.empty() && !file.write(data->data.data(), data->data.size())) {
      project_.fail(file.errorCode());
      return false;
    }
    return ok();
  }
  return ok();
}

}  // namespace orvex
