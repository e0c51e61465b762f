// DefineEditText: a dynamic or input text field with its initial text as
// runs, plain or from the field's HTML.
#include "html/html_runs.h"
#include "model/document.h"
#include "model/text.h"
#include "swf/swf_converter.h"
#include "swf/tags/font_lookup.h"
#include "swf/tags/tag_handlers.h"

namespace orvex::tags {
namespace {

// The flags, read as one little-endian u16.
constexpr uint16_t kHasFont = 0x0001;
constexpr uint16_t kHasMaxLength = 0x0002;
constexpr uint16_t kHasTextColor = 0x0004;
constexpr uint16_t kReadOnly = 0x0008;
constexpr uint16_t kPassword = 0x0010;
constexpr uint16_t kMultiline = 0x0020;
constexpr uint16_t kWordWrap = 0x0040;
constexpr uint16_t kHasText = 0x0080;
constexpr uint16_t kUseOutlines = 0x0100;
constexpr uint16_t kHtml = 0x0200;
constexpr uint16_t kBorder = 0x0800;
constexpr uint16_t kNoSelect = 0x1000;
constexpr uint16_t kHasLayout = 0x2000;
constexpr uint16_t kHasFontClass = 0x8000;
// Static text in device fonts is published as a read-only field.
constexpr uint16_t kWasStatic = 0x0400;
// The text box of a field lies this far inside its bounds (the gutter).
constexpr int32_t kGutter = 40;
// 0x4000 AutoSize is not kept.

uint8_t lineTypeOf(uint16_t flags) {
  if (flags & kPassword) return Text::kPassword;
  if (flags & kMultiline) return (flags & kWordWrap) ? Text::kMultiline : Text::kMultilineNoWrap;
  return Text::kSingleLine;
}

uint8_t alignmentOf(uint8_t align) { return align <= 3 ? align : uint8_t{TextAttrs::kLeft}; }

}  // namespace

bool defineEditText(SwfConverter& converter, SwfPlayList&, uint8_t) {
  const uint16_t characterId = converter.readU16();
  if (converter.errorCode() != kNoError) return false;
  const LibraryNumber number = converter.registerCharacter(characterId);
  const Rect bounds = converter.readRect();
  const uint16_t flags = converter.readU16();
  Document& document = converter.document();
  if (number == 0 || converter.errorCode() != kNoError || document.findSymbol(number)) return false;

  // A static text again unless the import keeps static texts as they
  // were drawn (a field of device fonts, as before).
  const bool wasStatic =
      (flags & kWasStatic) && (flags & kReadOnly) && !converter.options().staticTextAsShapes;
  auto field = std::make_unique<Text>(wasStatic                ? SymbolKind::StaticText
                                      : (flags & kReadOnly) ? SymbolKind::DynamicText
                                                            : SymbolKind::InputText);
  Text& text = *field;
  text.bounds = bounds;
  if (wasStatic && bounds.xMax - bounds.xMin > 2 * kGutter && bounds.yMax - bounds.yMin > 2 * kGutter)
    text.bounds = {bounds.xMin + kGutter, bounds.xMax - kGutter, bounds.yMin + kGutter, bounds.yMax - kGutter};
  // A static text wraps only where the field did.
  text.autoExpand = wasStatic && !((flags & kMultiline) && (flags & kWordWrap));
  text.selectable = !(flags & kNoSelect);
  text.lineType = lineTypeOf(flags);
  text.fontRenderingMode = (flags & kUseOutlines) ? Text::kReadability : Text::kDevice;
  text.border = flags & kBorder;
  document.addSymbol(number, std::move(field));

  TextAttrs defaults;
  if (flags & kHasFont) {
    // A font defined later, or none, leaves the face empty.
    if (Font* font = lookupFont(converter, converter.readU16())) {
      defaults.face = font->fontName;
      ++font->useCount;
    }
  }
  if (flags & kHasFontClass) converter.readString();  // the class of an embedded font: not kept
  if (flags & kHasFont) defaults.size = converter.readU16();
  if (flags & kHasTextColor) defaults.color = converter.readColor(true);
  if (flags & kHasMaxLength) text.maxCharacters = converter.readU16();
  if (flags & kHasLayout) {
    defaults.alignment = alignmentOf(converter.readU8());
    defaults.leftMargin = converter.readU16();
    defaults.rightMargin = converter.readU16();
    defaults.indent = converter.readU16();
    defaults.leading = converter.readS16();
  }
  text.variableName = converter.readString();
  if (converter.errorCode() != kNoError) return false;
  if (!(flags & kHasText)) return true;

  const String initial = converter.readString();
  if (converter.errorCode() != kNoError) return false;
  if (!(flags & kHtml)) {
    auto run = std::make_unique<TextRun>();
    run->text = initial;
    run->attributes = defaults;
    text.addRun(std::move(run));
    return true;
  }
  text.renderAsHTML = true;
  size_t stoppedAt = 0;
  if (!appendHtmlRuns(text, initial.view(), defaults, stoppedAt))
    converter.warn(String::format(u"edit text (character %d): the HTML text is malformed at character %d; the rest "
                                  u"is kept as plain text",
                                  characterId, static_cast<uint32_t>(stoppedAt)));
  return true;
}

}  // namespace orvex::tags
