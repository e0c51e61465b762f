// LIBRARY/<name>.xml: the "DOMSymbolItem" of a movie clip, button or
// graphic with its timeline.
#include "model/movie_clip.h"
#include "xfl/file_output_stream.h"
#include "xfl/xfl_dom_writer.h"
#include "xfl/xfl_namespaces.h"
#include "xfl/xfl_writer.h"

namespace orvex {

bool XflDOMWriter::writeSymbolFile(const Symbol& symbol, std::u16string_view fileName) {
  FileOutputStream file;
  if (!project_.createFile(project_.libraryFolder() / std::filesystem::path(std::u16string(fileName) + u".xml"), file))
    return false;
  const auto* clip = dynamic_cast<const MovieClip*>(&symbol);

  XflDOMWriter item(file, project_, document_);
  item.openElement(u"DOMSymbolItem");
  item.attribute(u"xmlns:xsi", kSchemaInstanceNamespace);
  item.attribute(u"xmlns", kXflNamespace);
  item.attribute(u"name", symbol.name);
  // This writer knows the library's numbers; the item's own writer would
  // have to look them up again for every file.
  item.attribute(u"itemID", itemIDOf(symbol));
  item.writeLinkageAttributes(symbol);
  if (clip && clip->hasScaleGrid()) {
    const Rect& grid = clip->scaleGrid;
    item.decimalAttribute(u"scaleGridLeft", grid.xMin / 20.0);
    item.decimalAttribute(u"scaleGridTop", grid.yMin / 20.0);
    item.decimalAttribute(u"scaleGridRight", grid.xMax / 20.0);
    item.decimalAttribute(u"scaleGridBottom", grid.yMax / 20.0);
  }
  if (symbol.kind() == SymbolKind::Button) item.attribute(u"symbolType", u"button");
  if (symbol.kind() == SymbolKind::Graphic) item.attribute(u"symbolType", u"graphic");
  item.formatAttribute(u"lastModified", u"%u", itemTime());
  item.openElement(u"timeline");
  if (clip && clip->timeline()) {
    item.writeTimeline(*clip->timeline(), symbol.name);
  } else {
    const Timeline empty;
    item.writeTimeline(empty, symbol.name);
  }
  item.closeElement();
  item.closeElement();  // DOMSymbolItem: flushes
  if (const ErrorCode code = item.errorCode() ? item.errorCode() : file.errorCode(); code != kNoError) {
    project_.fail(code);
    return false;
  }
  return true;
}

}  // namespace orvex
