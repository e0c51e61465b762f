// Media items of the library sections, and embedded assets.
#include "model/bitmap.h"
#include "model/sound.h"
#include "model/video.h"
#include "xfl/safe_file_name.h"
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
  // Raw data (assets/<class name>.dat) comes with the ActionScript 3
  // classes that bind it; nothing is written yet.
  return ok();
}

}  // namespace orvex
