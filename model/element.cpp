#include "model/element.h"

#include "model/filter_list.h"

namespace orvex {

Element::Element(LibraryNumber symbolNumber) : symbolNumber(symbolNumber) {}

Element::Element(const Matrix& matrix, const ColorTransform& colorTransform, LibraryNumber symbolNumber)
    : symbolNumber(symbolNumber), matrix(matrix), colorTransform(colorTransform) {}

Element::~Element() = default;

std::unique_ptr<Element> Element::clone() const {
  // The constructor takes only three values, so every other field has to be copied below; a field
  // left out here keeps its default in clones.
  auto e = std::make_unique<Element>(matrix, colorTransform, symbolNumber);
  e->className = className;
  e->name = name;
  e->blendMode = blendMode;
  e->cacheAsBitmap = cacheAsBitmap;
  e->exportAsBitmap = exportAsBitmap;
  e->noBackground = noBackground;
  e->backgroundColor = backgroundColor;
  e->visible = visible;
  // Null filter and clip-action pointers stay null; set ones are deep-copied, so copies share
  // nothing.
  if (filters) e->filters = filters->clone();
  e->transformationPoint = transformationPoint;
  if (clipActions) e->clipActions = clipActions->clone();
  return e;
}

}  // namespace orvex
