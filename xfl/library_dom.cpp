// The library sections of DOMDocument.xml: "media" (bitmaps, sounds,
// videos), "symbols" (one "Include" per movie clip, button and graphic,
// each with its item file in LIBRARY/) and "fonts", all in library-number
// order. Items bound to ActionScript 3 classes as embedded assets are not
// library items: they are written to the assets folder instead.
#include "xfl/xfl_dom_writer.h"
#include "xfl/xfl_writer.h"

namespace orvex {
namespace {

bool isTimelineSymbol(SymbolKind kind) {
  return kind == SymbolKind::MovieClip || kind == SymbolKind::Button || kind == SymbolKind::Graphic;
}

}  // namespace

bool XflDOMWriter::writeLibrarySections() {
  if (!project_.createFolder(project_.libraryFolder()) || !project_.createFolder(project_.binFolder()) ||
      !project_.createFolder(project_.assetsFolder()))
    return false;

  openElement(u"media");
  for (const auto& [number, symbol] : document_.library) {
    if (!ok()) return false;
    if (!symbol->embeddedAsset && !writeMediaItem(*symbol)) return false;
  }
  closeElement();

  openElement(u"symbols");
  for (const auto& [number, symbol] : document_.library) {
    if (!ok()) return false;
    if (symbol->embeddedAsset || !isTimelineSymbol(symbol->kind())) continue;
    const std::u16string fileName = uniqueFileName(symbol->name);
    if (!writeSymbolFile(*symbol, fileName)) return false;
    openElement(u"Include");
    attribute(u"href", fileName + u".xml");
    attribute(u"loadImmediate", u"false");
    closeElement();
  }
  closeElement();

  openElement(u"fonts");
  for (const auto& [number, symbol] : document_.library) {
    if (!ok()) return false;
    if (!symbol->embeddedAsset && symbol->kind() == SymbolKind::Font && !writeFontItem(number, *symbol)) return false;
  }
  closeElement();

  for (const auto& [number, symbol] : document_.library) {
    if (!ok()) return false;
    if (symbol->embeddedAsset && !writeAssetFile(*symbol)) return false;
  }
  return ok();
}

bool XflDOMWriter::writeLinkageAttributes(const Symbol& symbol) {
  if (symbol.linkageIdentifier.empty() && symbol.linkageClassName.empty()) return ok();
  if (!symbol.linkageIdentifier.empty()) attribute(u"linkageIdentifier", symbol.linkageIdentifier);
  attribute(u"linkageExportForAS", symbol.linkageExportForAS ? u"true" : u"false");
  attribute(u"linkageExportInFirstFrame", symbol.linkageExportInFirstFrame ? u"true" : u"false");
  if (!symbol.linkageClassName.empty()) attribute(u"linkageClassName", symbol.linkageClassName);
  if (!symbol.linkageURL.empty()) attribute(u"linkageURL", symbol.linkageURL);
  return ok();
}

}  // namespace orvex
