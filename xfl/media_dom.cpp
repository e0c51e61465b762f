// Media and font items of the library sections.
#include "xfl/xfl_dom_writer.h"

namespace orvex {

bool XflDOMWriter::writeMediaItem(const Symbol& symbol) {
  switch (symbol.kind()) {
    case SymbolKind::Bitmap:  // "DOMBitmapItem" with LIBRARY/<name>.png
    case SymbolKind::Sound:   // "DOMSoundItem" with LIBRARY/<name>.wav
    case SymbolKind::Video:   // "DOMVideoItem" with bin/<name>.dat
      // Their data is not decoded yet: no item is written.
      return ok();
    default:
      return ok();
  }
}

bool XflDOMWriter::writeFontItem(const Symbol&) {
  // Fonts are not decoded yet: no "DOMFontItem" is written.
  return ok();
}

}  // namespace orvex
