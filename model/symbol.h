// The common base of every library item.
#pragma once

#include <cstdint>

#include "base/string.h"

namespace orvex {

enum class SymbolKind : int32_t {
  MovieClip = 0,
  Button = 1,
  Graphic = 2,
  Bitmap = 3,
  StaticText = 4,
  DynamicText = 5,
  InputText = 6,
  Sound = 7,
  Video = 8,
  Font = 9,
  BinaryData = 10,
};

// Library numbers: 1, 2, 3, ... in definition order. 0xFFFF stands for a
// character that the movie never defined.
using LibraryNumber = uint16_t;
inline constexpr LibraryNumber kNoSymbol = 0xFFFF;

class Symbol {
 public:
  Symbol(SymbolKind kind, String name) : name(std::move(name)), kind_(kind) {}
  virtual ~Symbol() = default;
  Symbol(const Symbol&) = delete;
  Symbol& operator=(const Symbol&) = delete;

  SymbolKind kind() const { return kind_; }

  String name;                      // empty for the kinds that have none
  String linkageIdentifier;         // ExportAssets
  bool linkageExportForAS = true;
  bool linkageExportInFirstFrame = true;
  String linkageClassName;          // SymbolClass
  String linkageBaseClass;          // the base of a class the tool makes from the linkage; empty: its own
  String linkageURL;                // no tag sets it
  uint32_t useCount = 0;            // references from other objects (bitmap fills, ...)
  bool embeddedAsset = false;       // written as an embedded asset of a class, not as an item

 private:
  SymbolKind kind_;
};

}  // namespace orvex
