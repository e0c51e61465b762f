// Media and font items of the library sections, and embedded assets.
#include "model/sound.h"
#include "model/video.h"
#include "xfl/xfl_dom_writer.h"

namespace orvex {

bool XflDOMWriter::writeMediaItem(const Symbol& symbol) {
  // Bitmaps ("DOMBitmapItem" with LIBRARY/<name>.png) are not decoded yet.
  if (const auto* sound = dynamic_cast<const Sound*>(&symbol)) return writeSoundItem(*sound);
  if (const auto* video = dynamic_cast<const Video*>(&symbol)) return writeVideoItem(*video);
  return ok();
}

bool XflDOMWriter::writeFontItem(const Symbol&) {
  // Fonts are not decoded yet: no "DOMFontItem" is written.
  return ok();
}

bool XflDOMWriter::writeAssetFile(const Symbol&) {
  // Embedded assets (assets/<class name>.dat or .png) come with the
  // ActionScript 3 classes that bind them; nothing is written yet.
  return ok();
}

}  // namespace orvex
