// One placed instance of a library symbol on a keyframe.
#pragma once

#include <memory>

#include "model/action_script.h"
#include "model/primitives.h"
#include "base/string.h"
#include "model/symbol.h"

namespace orvex {

class FilterList;

class Element {
 public:
  explicit Element(LibraryNumber symbolNumber);
  Element(const Matrix& matrix, const ColorTransform& colorTransform, LibraryNumber symbolNumber);
  virtual ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  // Same values, with its own copy of the filters and of the clip actions.
  std::unique_ptr<Element> clone() const;

  String className;                    // PlaceObject3 class name
  LibraryNumber symbolNumber;          // kNoSymbol for an undefined character
  Matrix matrix;
  ColorTransform colorTransform;
  String name;                         // instance name
  int32_t blendMode = 0;               // PlaceObject3 blend mode value
  bool cacheAsBitmap = false;
  bool exportAsBitmap = false;
  bool noBackground = true;            // cleared when a background colour is given
  Color backgroundColor;               // opaque black by default
  bool visible = true;
  std::unique_ptr<FilterList> filters;
  Point transformationPoint;           // twips
  std::unique_ptr<ActionScript> clipActions;
};

}  // namespace orvex
