// The library sections of DOMDocument.xml: "media" (bitmaps, sounds,
// videos), "symbols" (one "Include" per movie clip, button and graphic,
// each with its item file in LIBRARY/) and "fonts", all in library-number
// order. Items bound to ActionScript 3 classes as embedded assets are not
// library items: they are written to the assets folder instead.
#include "xfl/generated_class.h"
#include "xfl/item_identity.h"
#include "xfl/xfl_dom_writer.h"
#include "xfl/xfl_writer.h"

namespace orvex {
namespace {

// Only these three kinds get a LIBRARY/ item file and an Include in the symbols section.
bool isTimelineSymbol(SymbolKind kind) {
  return kind == SymbolKind::MovieClip || kind == SymbolKind::Button || kind == SymbolKind::Graphic;
}

}  // namespace

// The folders come first because the item, media and asset writers create files in them. Each pass
// checks ok() before every item, so a failure recorded while writing an earlier item stops the
// whole run.
bool XflDOMWriter::writeLibrarySections() {
  if (!project_.createFolder(project_.libraryFolder()) || !project_.createFolder(project_.binFolder()) ||
      !project_.createFolder(project_.assetsFolder()))
    return false;

  openElement(u"media");
  for (const auto& [number, symbol] : document_.library) {
    if (!ok()) return false;
    // writeMediaItem returns ok() for kinds that are not media, so every other symbol passes
    // through this loop unchanged.
    if (!symbol->embeddedAsset && !writeMediaItem(*symbol)) return false;
  }
  closeElement();

  openElement(u"symbols");
  for (const auto& [number, symbol] : document_.library) {
    if (!ok()) return false;
    if (symbol->embeddedAsset || !isTimelineSymbol(symbol->kind())) continue;
    const std::u16string fileName = uniqueFileName(symbol->name);
    // The item file is written before its Include, so a failed file returns before anything refers
    // to it.
    if (!writeSymbolFile(*symbol, fileName)) return false;
    openElement(u"Include");
    attribute(u"href", fileName + u".xml");
    // The icon of the library's list: graphics and buttons have their own.
    if (symbol->kind() == SymbolKind::Button) attribute(u"itemIcon", u"0");
    if (symbol->kind() == SymbolKind::Graphic) attribute(u"itemIcon", u"1");
    attribute(u"loadImmediate", u"false");
    writeItemID(*symbol);
    writeLastModified();
    closeElement();
  }
  closeElement();

  openElement(u"fonts");
  for (const auto& [number, symbol] : document_.library) {
    if (!ok()) return false;
    if (!symbol->embeddedAsset && symbol->kind() == SymbolKind::Font && !writeFontItem(number, *symbol)) return false;
  }
  closeElement();

  // Embedded assets are written last and outside any element, as files in the assets folder.
  for (const auto& [number, symbol] : document_.library) {
    if (!ok()) return false;
    if (symbol->embeddedAsset && !writeAssetFile(*symbol)) return false;
  }
  return ok();
}

bool XflDOMWriter::writeLinkageAttributes(const Symbol& symbol) {
  // A generated timeline class does not count as a class. With no identifier and no real class,
  // the element gets no linkage attributes at all.
  const bool hasClass = !symbol.linkageClassName.empty() && !isGeneratedTimelineClass(symbol.linkageClassName);
  if (symbol.linkageIdentifier.empty() && !hasClass) return ok();
  if (!symbol.linkageIdentifier.empty()) attribute(u"linkageIdentifier", symbol.linkageIdentifier);
  attribute(u"linkageExportForAS", symbol.linkageExportForAS ? u"true" : u"false");
  attribute(u"linkageExportInFirstFrame", symbol.linkageExportInFirstFrame ? u"true" : u"false");
  if (hasClass && !symbol.linkageBaseClass.empty()) attribute(u"linkageBaseClass", symbol.linkageBaseClass);
  if (hasClass) attribute(u"linkageClassName", symbol.linkageClassName);
  if (!symbol.linkageURL.empty()) attribute(u"linkageURL", symbol.linkageURL);
  return ok();
}

uint32_t XflDOMWriter::itemTime() {
  // The metadata is scanned once per writer and the result cached, so every item of the movie
  // shares one time.
  if (!itemTime_) itemTime_ = orvex::itemTime(document_.metadata);
  return *itemTime_;
}

String XflDOMWriter::itemIDOf(const Symbol& symbol) {
  // The map from symbol to library number is built on the first call. A symbol that is not in the
  // library gets number 0.
  if (itemNumbers_.empty())
    for (const auto& [number, item] : document_.library) itemNumbers_.emplace(item.get(), number);
  const auto found = itemNumbers_.find(&symbol);
  return itemID(itemTime(), document_.name.view(), found != itemNumbers_.end() ? found->second : 0);
}

bool XflDOMWriter::writeItemID(const Symbol& symbol) { return attribute(u"itemID", itemIDOf(symbol)); }

// This is the same time as the first half of itemID, written here in decimal.
bool XflDOMWriter::writeLastModified() { return formatAttribute(u"lastModified", u"%u", itemTime()); }

}  // namespace orvex
