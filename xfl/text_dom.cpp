// Text instances: "DOMStaticText", "DOMDynamicText" and "DOMInputText"
// with their "DOMTextRun" children. Static texts kept as glyph outlines are
// graphic symbols and are placed as symbol instances.
#include <algorithm>

#include "model/matrix_product.h"
#include "model/text.h"
#include "xfl/xfl_dom_writer.h"

namespace orvex {
namespace {

// Gives the literal attribute text for a flag, so every boolean attribute is written as "true" or
// "false".
std::u16string_view boolText(bool value) { return value ? u"true" : u"false"; }

// Returns an empty view for single-line and any unlisted value; callers leave "lineType" out when
// it is empty, so a single-line field is written by the attribute's absence.
std::u16string_view lineTypeName(uint8_t type) {
  switch (type) {
    case Text::kMultiline: return u"multiline";
    case Text::kMultilineNoWrap: return u"multiline no wrap";
    case Text::kPassword: return u"password";
    default: return {};  // single line is the default
  }
}

// The empty result for readability and unlisted values makes writeTextElement omit
// "fontRenderingMode" on dynamic and input texts.
std::u16string_view renderingModeName(uint8_t mode) {
  switch (mode) {
    case Text::kStandard: return u"standard";
    case Text::kDevice: return u"device";
    case Text::kBitmap: return u"bitmap";
    default: return {};  // readability is the default
  }
}

// The element's origin is the field's top left corner, (xMin, yMin) in
// the field's own space; the instance's matrix places the field's origin.
Matrix textElementMatrix(const Matrix& placement, const Rect& bounds) {
  Matrix m = placement;
  // Moves the translation by the corner (xMin, yMin) run through the matrix's 16.16 linear part.
  // Example: scaleX 65536 (1.0), rotateSkew1 0, xMin -40 twips gives dx -40, so translateX 1000
  // becomes 960. The products are formed in 64 bits, and the clamp keeps the sum inside int32.
  const int64_t dx = (int64_t{placement.scaleX} * bounds.xMin + int64_t{placement.rotateSkew1} * bounds.yMin) >> 16;
  const int64_t dy = (int64_t{placement.rotateSkew0} * bounds.xMin + int64_t{placement.scaleY} * bounds.yMin) >> 16;
  m.translateX = static_cast<int32_t>(std::clamp<int64_t>(placement.translateX + dx, INT32_MIN, INT32_MAX));
  m.translateY = static_cast<int32_t>(std::clamp<int64_t>(placement.translateY + dy, INT32_MIN, INT32_MAX));
  return m;
}

}  // namespace

bool XflDOMWriter::writeTextElement(const Element& element, const Symbol& symbol) {
  const auto* text = dynamic_cast<const Text*>(&symbol);
  // A symbol that is not a Text writes nothing and reports the writer's current state.
  if (!text) return ok();
  const bool isStatic = text->kind() == SymbolKind::StaticText;
  const bool input = text->kind() == SymbolKind::InputText;
  const Rect& bounds = text->bounds;
  if (isStatic) {
    openElement(u"DOMStaticText");
    // Static texts always get standard rendering and are never selectable, whatever the text's own
    // settings.
    attribute(u"fontRenderingMode", u"standard");
    // Width in pixels from twips, with the difference taken in 64 bits; xMin -40 and xMax 1960
    // give 2000 / 20 = 100.
    formatAttribute(u"width", u"%g", (int64_t{bounds.xMax} - bounds.xMin) / 20.0);
    formatAttribute(u"height", u"%g", (int64_t{bounds.yMax} - bounds.yMin) / 20.0);
    if (text->autoExpand) attribute(u"autoExpand", u"true");
    attribute(u"isSelectable", u"false");
  } else {
    openElement(input ? u"DOMInputText" : u"DOMDynamicText");
    // Input texts carry no "isSelectable".
    if (!input) attribute(u"isSelectable", boolText(text->selectable));
    attribute(u"renderAsHTML", boolText(text->renderAsHTML));
    attribute(u"border", boolText(text->border));
    if (const std::u16string_view type = lineTypeName(text->lineType); !type.empty()) attribute(u"lineType", type);
    if (!element.name.empty()) attribute(u"name", element.name);
    if (!text->variableName.empty()) attribute(u"variableName", text->variableName);
    // A maxCharacters of 0 leaves the attribute out.
    if (input && text->maxCharacters != 0) formatAttribute(u"maxCharacters", u"%d", text->maxCharacters);
    if (const std::u16string_view mode = renderingModeName(text->fontRenderingMode); !mode.empty())
      attribute(u"fontRenderingMode", mode);
    formatAttribute(u"width", u"%g", (int64_t{bounds.xMax} - bounds.xMin) / 20.0);
    formatAttribute(u"height", u"%g", (int64_t{bounds.yMax} - bounds.yMin) / 20.0);
  }

  openElement(u"matrix");
  // A static text has a matrix of its own, applied before the instance's.
  writeMatrix(textElementMatrix(concatenate(text->matrix, element.matrix), bounds));
  closeElement();
  openElement(u"textRuns");
  for (const auto& run : text->runs)
    if (!writeTextRun(*run, isStatic)) break;
  closeElement();
  return closeElement();
}

// Nests "characters" and "textAttrs"/"DOMTextAttrs" inside "DOMTextRun"; attributes left at their
// defaults are mostly omitted.
bool XflDOMWriter::writeTextRun(const TextRun& run, bool isStatic) {
  const TextAttrs& a = run.attributes;
  openElement(u"DOMTextRun");
  openElement(u"characters");
  text(run.text);
  closeElement();
  openElement(u"textAttrs");
  openElement(u"DOMTextAttrs");
  // Static texts are anti-aliased, not drawn as bitmap text.
  if (isStatic) attribute(u"aliasText", u"false");
  attribute(u"autoKern", boolText(a.kerning));
  writeColorAttributes(a.color, u"fillColor");
  // Only superscript and subscript are written; any other position uses the default.
  if (a.characterPosition == TextAttrs::kSuperscript) attribute(u"characterPosition", u"superscript");
  if (a.characterPosition == TextAttrs::kSubscript) attribute(u"characterPosition", u"subscript");
  // Left alignment has no attribute.
  if (a.alignment == TextAttrs::kRight) attribute(u"alignment", u"right");
  if (a.alignment == TextAttrs::kCenter) attribute(u"alignment", u"center");
  if (a.alignment == TextAttrs::kJustify) attribute(u"alignment", u"justify");
  // Zero values are omitted and others become points: 30 twips gives 1.5.
  auto points = [&](std::u16string_view name, int32_t twips) {
    if (twips != 0) formatAttribute(name, u"%g", twips / 20.0);
  };
  points(u"letterSpacing", a.letterSpacing);
  points(u"lineSpacing", a.leading);
  points(u"indent", a.indent);
  points(u"leftMargin", a.leftMargin);
  points(u"rightMargin", a.rightMargin);
  // The size is always written, even when zero; 240 twips gives 12.
  formatAttribute(u"size", u"%g", a.size / 20.0);
  attribute(u"face", a.face);
  if (a.bold) attribute(u"bold", u"true");
  if (a.italic) attribute(u"italic", u"true");
  if (a.underline) attribute(u"underlined", u"true");
  // "target" is written only along with a non-empty url.
  if (!run.url.empty()) {
    attribute(u"target", run.target);
    attribute(u"url", run.url);
  }
  closeElement();
  closeElement();
  // This third close ends "DOMTextRun", after "DOMTextAttrs" and "textAttrs".
  return closeElement();
}

}  // namespace orvex
