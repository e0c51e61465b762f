// DefineEditText: text fields with their properties and runs.
#include <gtest/gtest.h>

#include "model/font.h"
#include "model/text.h"
#include "swf/tag_codes.h"
#include "tests/support/text_tags.h"
#include "tests/swf/import_helpers.h"

namespace orvex {
namespace {

using test::EditTextTag;
using test::SwfWriter;

struct EditTextImport : test::Import {
  // Wraps the tags in a movie of the given SWF version, appending an end tag to a copy of them,
  // and imports it with the given options.
  explicit EditTextImport(const SwfWriter& tags, uint8_t version = 10, const ImportOptions& options = {})
      : Import(test::buildMovie({.version = version}, SwfWriter(tags).endTag()), options) {}
  // Yields null both when no symbol has that library number and when the symbol is not a Text, so
  // callers check for null before using it.
  const Text* text(LibraryNumber number) const { return dynamic_cast<const Text*>(document.findSymbol(number)); }
};

// Builds a DefineFont3 tag with the given id and name and a single glyph for 'a', enough for a
// field to resolve its font name.
SwfWriter fontTag(uint16_t id, const char* name) {
  return SwfWriter().tag(kTagDefineFont3, test::defineFontBody({.id = id, .name = name, .codes = {u'a'}}));
}

TEST(DefineEditText, FieldAndPlainRun) {
  EditTextTag tag{.id = 5, .bounds = {-40, 2000, 20, 400}, .flags = 0x0008 | 0x0020 | 0x0040 | 0x0100 | 0x0800 | 0x1000,
                  .font = 3, .height = 300, .fontClass = "EmbeddedFont", .color = Color{1, 2, 3, 128},
                  .maxLength = 80, .layout = EditTextTag::Layout{2, 100, 200, 60, -20}, .variable = "score",
                  .text = "Hello\rworld"};
  SwfWriter tags;
  // The font comes first so it takes library number 1 and the field number 2.
  tags.bytes(fontTag(3, "Sans").data()).tag(kTagDefineEditText, test::defineEditTextBody(tag));
  EditTextImport import(tags);
  ASSERT_TRUE(import.run()) << std::hex << import.error();

  // Library numbers are assigned in import order, so the field with character id 5 is found as
  // number 2, and the converter maps id 5 to it.
  const Text* text = import.text(2);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(import.converter.lookupCharacter(5), 2);
  EXPECT_EQ(text->kind(), SymbolKind::DynamicText);  // read only
  EXPECT_EQ(text->name, u"");
  EXPECT_EQ(text->bounds, (Rect{-40, 2000, 20, 400}));
  EXPECT_FALSE(text->selectable);
  EXPECT_TRUE(text->border);
  EXPECT_FALSE(text->renderAsHTML);
  EXPECT_EQ(text->lineType, Text::kMultiline);
  EXPECT_EQ(text->fontRenderingMode, Text::kReadability);
  EXPECT_EQ(text->variableName, u"score");
  EXPECT_EQ(text->maxCharacters, 80);
  ASSERT_EQ(text->runs.size(), 1u);
  const TextRun& run = *text->runs[0];
  EXPECT_EQ(run.text, u"Hello\rworld");
  const TextAttrs& a = run.attributes;
  EXPECT_EQ(a.face, u"Sans");
  EXPECT_EQ(a.size, 300);
  EXPECT_EQ(a.color, (Color{1, 2, 3, 128}));
  EXPECT_EQ(a.alignment, TextAttrs::kCenter);
  EXPECT_EQ(a.leftMargin, 100);
  EXPECT_EQ(a.rightMargin, 200);
  EXPECT_EQ(a.indent, 60);
  EXPECT_EQ(a.leading, -20);
  // Symbol 1 is the font; the field that names it is its one use.
  EXPECT_EQ(import.document.findSymbol(1)->useCount, 1u);
}

TEST(DefineEditText, KindsAndLineTypes) {
  const struct {
    uint16_t flags;
    SymbolKind kind;
    uint8_t lineType;
    uint8_t rendering;
  } cases[] = {
      {0x0000, SymbolKind::InputText, Text::kSingleLine, Text::kDevice},
      {0x0020, SymbolKind::InputText, Text::kMultilineNoWrap, Text::kDevice},
      {0x0030 | 0x0008, SymbolKind::DynamicText, Text::kPassword, Text::kDevice},
  };
  // None of these fields has text, so each comes out selectable and with no runs, whatever its
  // flags.
  for (const auto& c : cases) {
    EditTextImport import(SwfWriter().tag(kTagDefineEditText, test::defineEditTextBody({.flags = c.flags})));
    ASSERT_TRUE(import.run());
    const Text* text = import.text(1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->kind(), c.kind);
    EXPECT_EQ(text->lineType, c.lineType);
    EXPECT_EQ(text->fontRenderingMode, c.rendering);
    EXPECT_TRUE(text->selectable);
    EXPECT_TRUE(text->runs.empty());
  }
}

// Each case differs only in its flags or options, so the resulting kind, auto-expansion and box
// follow from those alone.
TEST(DefineEditText, StaticTextInDeviceFontsIsStaticTextAgain) {
  // A read-only field marked WasStatic: a static text whose box is the
  // field's inside its gutter, growing with its lines unless the field
  // wrapped them; a field as before when static texts are kept as drawn.
  const struct {
    uint16_t flags;
    ImportOptions options;
    SymbolKind kind;
    bool autoExpand;
  } cases[] = {
      {0x0400 | 0x0008, {}, SymbolKind::StaticText, true},
      {0x0400 | 0x0008 | 0x0020 | 0x0040, {}, SymbolKind::StaticText, false},
      {0x0400 | 0x0008, {.staticTextAsShapes = true}, SymbolKind::DynamicText, false},
      {0x0400, {}, SymbolKind::InputText, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    EditTextImport import(SwfWriter().tag(kTagDefineEditText, test::defineEditTextBody({.flags = c.flags, .text = "x"})),
                          10, c.options);
    ASSERT_TRUE(import.run());
    const Text* text = import.text(1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->kind(), c.kind);
    EXPECT_EQ(text->autoExpand, c.autoExpand);
    // For a static text each edge moves 40 inward: the field's {0, 2000, 0, 400} becomes {40,
    // 1960, 40, 360}; every other kind keeps the field's box.
    EXPECT_EQ(text->bounds, c.kind == SymbolKind::StaticText ? (Rect{40, 1960, 40, 360}) : (Rect{0, 2000, 0, 400}));
    ASSERT_EQ(text->runs.size(), 1u);
  }
}

TEST(DefineEditText, FontsDefinedLaterOrNotAtAll) {
  SwfWriter tags;
  // This field names font id 2 before that font is defined, so its run gets no face but still has
  // size 240.
  tags.tag(kTagDefineEditText, test::defineEditTextBody({.id = 1, .font = 2, .text = "a"}));
  tags.bytes(fontTag(2, "Late").data());
  // Id 1 is the first field, not a font, so this run gets no face either.
  tags.tag(kTagDefineEditText, test::defineEditTextBody({.id = 3, .font = 1, .text = "b"}));  // a text, no font
  EditTextImport import(tags);
  ASSERT_TRUE(import.run()) << std::hex << import.error();
  EXPECT_EQ(import.text(1)->runs.at(0)->attributes.face, u"");
  EXPECT_EQ(import.text(1)->runs.at(0)->attributes.size, 240);
  EXPECT_EQ(import.text(3)->runs.at(0)->attributes.face, u"");
  // Library number 2 is the late font; a reference made before the font existed is not counted as
  // a use.
  EXPECT_EQ(import.document.findSymbol(2)->useCount, 0u);
}

TEST(DefineEditText, HtmlRuns) {
  SwfWriter tags;
  tags.tag(kTagDefineEditText,
           test::defineEditTextBody({.id = 1, .flags = 0x0200, .font = 9, .text = "<p>A</p><p><b>B</b> &lt;</p>"}));
  // Malformed markup keeps the import going and every character.
  tags.tag(kTagDefineEditText, test::defineEditTextBody({.id = 2, .flags = 0x0200, .text = "<b>x < 5</b>"}));
  EditTextImport import(tags);
  ASSERT_TRUE(import.run()) << std::hex << import.error();
  const Text& html = *import.text(1);
  EXPECT_TRUE(html.renderAsHTML);
  // The two paragraphs and the bold tag split the text into three runs, each closed paragraph
  // ending its run with a carriage return.
  ASSERT_EQ(html.runs.size(), 3u);
  EXPECT_EQ(html.runs[0]->text, u"A\r");
  EXPECT_EQ(html.runs[1]->text, u"B");
  EXPECT_TRUE(html.runs[1]->attributes.bold);
  // The &lt; entity is decoded to a literal '<'.
  EXPECT_EQ(html.runs[2]->text, u" <");
  EXPECT_EQ(html.runs[2]->attributes.size, 240);

  const Text& bad = *import.text(2);
  ASSERT_EQ(bad.runs.size(), 2u);
  EXPECT_EQ(bad.runs[0]->text, u"x ");
  // Parsing stops at the stray '<' at index 5 (counting "<b>x " as 0 to 4); from there everything,
  // including "</b>", is one plain run that keeps the bold already open.
  EXPECT_EQ(bad.runs[1]->text, u"< 5</b>");
  EXPECT_TRUE(bad.runs[1]->attributes.bold);
  // The malformed markup gives exactly one warning, naming the character id and the index where
  // parsing stopped.
  ASSERT_EQ(import.document.warnings.count(), 1u);
  EXPECT_EQ(import.document.warnings.texts()[0],
            u"edit text (character 2): the HTML text is malformed at character 5; the rest is kept as plain text");
}

TEST(DefineEditText, TextEncodings) {
  // Version 5 and older movies are in the ANSI code page; later ones in
  // UTF-8, where a malformed sequence is one U+FFFD and the text goes on.
  const std::string bytes = "caf\xE9 \x80 \xC3\xA9";
  // With version 6 the lone bytes \xE9 and \x80 each become one U+FFFD, while \xC3\xA9 decodes to
  // a single é; version 5 maps every byte to one character.
  for (const auto& [version, expected] : {std::pair{uint8_t{5}, u"caf\u00E9 \u20AC \u00C3\u00A9"},
                                         std::pair{uint8_t{6}, u"caf\uFFFD \uFFFD \u00E9"}}) {
    EditTextImport import(SwfWriter().tag(kTagDefineEditText, test::defineEditTextBody({.text = bytes})), version);
    ASSERT_TRUE(import.run());
    EXPECT_EQ(import.text(1)->runs.at(0)->text, expected) << int(version);
  }
}

TEST(DefineEditText, CutShortFailsTheImport) {
  SwfWriter body = test::defineEditTextBody({.font = 1, .color = Color{}, .text = "x"});
  // Twelve bytes end the body before its fields are complete, so the reader runs out of data.
  std::vector<uint8_t> cut(body.data().begin(), body.data().begin() + 12);
  EditTextImport import(SwfWriter().tag(kTagDefineEditText, cut));
  EXPECT_FALSE(import.run());
  // Truncated data makes the import fail with the bad-format error rather than producing a partial
  // field.
  EXPECT_EQ(import.error(), kErrorBadFormat);
}

}  // namespace
}  // namespace orvex
