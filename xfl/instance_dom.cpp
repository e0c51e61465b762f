// The instances on a keyframe: "DOMSymbolInstance" for movie clips,
// buttons and graphics, "DOMVideoInstance" for videos, "DOMBitmapInstance"
// for bitmaps; text instances are written by writeTextElement.
#include "code/statement.h"
#include "model/filter_list.h"
#include "model/movie_clip.h"
#include "model/video.h"
#include "xfl/xfl_dom_writer.h"

namespace orvex {
namespace {

// The "blendMode" values of the PlaceObject3 blend modes 2 to 14; 0 and 1
// are normal, which is not written, and higher values are not defined.
std::u16string_view blendModeName(int32_t mode) {
  static constexpr std::u16string_view kNames[] = {
      u"layer", u"multiply", u"screen", u"lighten", u"darken", u"difference", u"add",
      u"subtract", u"invert", u"alpha", u"erase", u"overlay", u"hardlight",
  };
  return mode >= 2 && mode <= 14 ? kNames[mode - 2] : std::u16string_view();
}

bool hasOffset(const ColorTransform& transform) {
  return transform.redAddend || transform.greenAddend || transform.blueAddend || transform.alphaAddend;
}

// Appends the statements of `root` (the children of a block, else the
// statement itself) to `block`, as copies.
void appendCopy(Statement& block, const Statement& root) {
  StatementPtr copy = root.clone();
  if (copy->is(StatementKind::Block))
    Statement::moveSiblings(copy->firstChild(), nullptr, &block, nullptr);
  else
    block.appendChild(std::move(copy));
}

}  // namespace

bool XflDOMWriter::writeElement(const Element& element) {
  const Symbol* symbol = findSymbol(element.symbolNumber);
  if (!symbol) return ok();  // an undefined character shows nothing
  switch (symbol->kind()) {
    case SymbolKind::StaticText:
    case SymbolKind::DynamicText:
    case SymbolKind::InputText:
      return writeTextElement(element, *symbol);
    case SymbolKind::Video:
      return writeVideoInstance(element, *symbol);
    case SymbolKind::Bitmap:
      return writeBitmapInstance(element, *symbol);
    default:
      return writeSymbolInstance(element, *symbol);
  }
}

void XflDOMWriter::writePlacement(const Element& element) {
  openElement(u"matrix");
  writeMatrix(element.matrix);
  closeElement();
  openElement(u"transformationPoint");
  writePoint(element.transformationPoint);
  closeElement();
}

bool XflDOMWriter::writeVideoInstance(const Element& element, const Symbol& symbol) {
  const auto* video = dynamic_cast<const Video*>(&symbol);
  openElement(u"DOMVideoInstance");
  formatAttribute(u"frameRight", u"%d", video ? video->width * 20 : 0);
  formatAttribute(u"frameBottom", u"%d", video ? video->height * 20 : 0);
  attribute(u"libraryItemName", symbol.name);
  if (!element.name.empty()) attribute(u"name", element.name);
  writePlacement(element);
  return closeElement();
}

bool XflDOMWriter::writeBitmapInstance(const Element& element, const Symbol& bitmap) {
  openElement(u"DOMBitmapInstance");
  attribute(u"libraryItemName", bitmap.name);
  openElement(u"matrix");
  writeMatrix(element.matrix);
  closeElement();
  return closeElement();
}

bool XflDOMWriter::writeSymbolInstance(const Element& element, const Symbol& symbol) {
  const auto* button = symbol.kind() == SymbolKind::Button ? dynamic_cast<const Button*>(&symbol) : nullptr;
  openElement(u"DOMSymbolInstance");
  attribute(u"libraryItemName", symbol.name);
  if (!element.name.empty()) attribute(u"name", element.name);
  if (symbol.kind() == SymbolKind::Button) attribute(u"symbolType", u"button");
  if (symbol.kind() == SymbolKind::Graphic) attribute(u"symbolType", u"graphic");
  attribute(u"loop", u"loop");
  if (const std::u16string_view blend = blendModeName(element.blendMode); !blend.empty())
    attribute(u"blendMode", blend);
  if (element.cacheAsBitmap) attribute(u"cacheAsBitmap", u"true");
  if (element.exportAsBitmap) attribute(u"exportAsBitmap", u"true");
  // A bitmap-cached instance with an opaque background colour.
  const bool matte = (element.cacheAsBitmap || element.exportAsBitmap) && !element.noBackground;
  if (matte) attribute(u"bits32", u"false");
  if (!element.visible) attribute(u"isVisible", u"false");

  // The children in the order the authoring tool writes them: matrix and
  // transformation point, script, filters, colour, matte colour.
  writePlacement(element);

  // Instance script: the button's own handlers, then the clip actions of
  // this placement.
  const Statement* buttonCode = button && button->actions ? button->actions->root.get() : nullptr;
  const Statement* clipCode = element.clipActions ? element.clipActions->root.get() : nullptr;
  if (buttonCode && clipCode) {
    Statement combined(StatementKind::Block);
    appendCopy(combined, *buttonCode);
    appendCopy(combined, *clipCode);
    writeScript(combined);
  } else if (buttonCode || clipCode) {
    writeScript(buttonCode ? *buttonCode : *clipCode);
  }

  if (element.filters && !element.filters->empty()) {
    openElement(u"filters");
    for (const auto& filter : element.filters->filters)
      if (!writeFilter(*filter)) break;
    closeElement();
  }

  // A button's own colour transform wins when it adds colour; one that
  // only scales leaves the instance's.
  openElement(u"color");
  writeColorTransform(button && hasOffset(button->colorTransform) ? button->colorTransform : element.colorTransform);
  closeElement();

  if (matte) {
    openElement(u"MatteColor");
    writeColorAttributes(element.backgroundColor, u"color", false);
    closeElement();
  }
  return closeElement();
}

}  // namespace orvex
