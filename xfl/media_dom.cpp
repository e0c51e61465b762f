// Media items of the library sections, and embedded assets.
#include "xfl/xfl_dom_writer.h"

namespace orvex {

bool XflDOMWriter::writeMediaItem(const Symbol&) {
  // Bitmaps ("DOMBitmapItem" with LIBRARY/<name>.png), sounds
  // ("DOMSoundItem" with LIBRARY/<name>.wav) and videos ("DOMVideoItem"
  // with bin/<name>.dat) are not decoded yet: no item is written.
  return ok();
}

bool XflDOMWriter::writeAssetFile(const Symbol&) {
  // Embedded assets (assets/<class name>.dat or .png) come with the
  // ActionScript 3 classes that bind them; nothing is written yet.
  return ok();
}

}  // namespace orvex
