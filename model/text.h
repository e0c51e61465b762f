// Text fields (DefineEditText) and static texts (DefineText whose glyphs
// all have character codes): the properties and the text as runs of
// equally formatted characters.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/string.h"
#include "model/primitives.h"
#include "model/symbol.h"

namespace orvex {

// The formatting of a run. Lengths are twips.
struct TextAttrs {
  enum Position : uint8_t { kNormal = 0, kSuperscript = 1, kSubscript = 2 };
  enum Alignment : uint8_t { kLeft = 0, kRight = 1, kCenter = 2, kJustify = 3 };

  Color color;           // opaque black unless set
  bool kerning = false;  // auto kerning
  String face;           // the font's name
  bool bold = false;
  bool italic = false;
  bool underline = false;
  uint16_t size = 0;
  int16_t letterSpacing = 0;
  uint8_t characterPosition = kNormal;
  uint8_t alignment = kLeft;
  uint16_t indent = 0;
  int16_t leading = 0;
  uint16_t leftMargin = 0;
  uint16_t rightMargin = 0;
};

struct TextRun {
  String text;  // paragraph breaks are U+000D, tabs U+0009
  TextAttrs attributes;
  String url;     // a link's address; empty when the run is no link
  String target;  // the link's target window
};

class Text : public Symbol {
 public:
  enum RenderingMode : uint8_t { kReadability = 0, kStandard = 1, kDevice = 2, kBitmap = 3 };
  enum LineType : uint8_t { kSingleLine = 0, kMultiline = 1, kMultilineNoWrap = 2, kPassword = 3 };

  // `kind` is StaticText, DynamicText or InputText. Texts have no name.
  explicit Text(SymbolKind kind) : Symbol(kind, String()) {}

  void addRun(std::unique_ptr<TextRun> run) { runs.push_back(std::move(run)); }

  uint8_t fontRenderingMode = kDevice;
  Rect bounds;  // twips, in the field's own space; (xMin, yMin) is the box's top left corner
  Matrix matrix;  // a static text's own matrix, applied before the instance's
  bool autoExpand = false;  // a static text whose box grows with its lines, which never wrap
  bool selectable = true;
  bool renderAsHTML = false;
  bool border = false;
  uint8_t lineType = kSingleLine;
  String variableName;
  uint16_t maxCharacters = 0;  // 0: no limit
  std::vector<std::unique_ptr<TextRun>> runs;
};

}  // namespace orvex
