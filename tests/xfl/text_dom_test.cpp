// Text elements with their runs, and the font items of the library.
#include <gtest/gtest.h>

#include "model/font.h"
#include "model/text.h"
#include "tests/xfl/dom_fixture.h"

namespace orvex {
namespace {

// Adds a text to the fixture's document under a library number, and writes one element through the
// fixture's writer, returning the text written so far.
struct TextFixture : test::DomFixture {
  Text& addText(LibraryNumber number, SymbolKind kind) {
    auto text = std::make_unique<Text>(kind);
    // Taken before the unique_ptr moves into the document.
    Text& result = *text;
    document.addSymbol(number, std::move(text));
    return result;
  }
  std::string write(const Element& element) {
    EXPECT_TRUE(dom.writeElement(element));
    return text();
  }
};

// Units are twentieths: bounds {40, 2040, 0, 410} give width 100 and height 20.5, size 250 gives
// 12.5, letter spacing -10 gives -0.5, and leading 40 gives lineSpacing 2.
TEST(TextDom, DynamicTextWithRuns) {
  TextFixture f;
  Text& text = f.addText(5, SymbolKind::DynamicText);
  text.bounds = {40, 2040, 0, 410};
  text.border = true;
  text.lineType = Text::kMultilineNoWrap;
  text.variableName = u"_root.v";
  auto run = std::make_unique<TextRun>();
  run->text = u"a<b\rc";
  run->attributes.face = u"Sans";
  run->attributes.size = 250;
  // Colour is red, green, blue, alpha: alpha 128 comes out as 128 / 255 = 0.501961.
  run->attributes.color = {255, 0, 0, 128};
  run->attributes.alignment = TextAttrs::kJustify;
  run->attributes.letterSpacing = -10;
  run->attributes.leading = 40;
  run->attributes.indent = 20;
  run->attributes.leftMargin = 60;
  run->attributes.rightMargin = 80;
  // `kerning` is written as autoKern.
  run->attributes.bold = run->attributes.underline = run->attributes.kerning = true;
  // The "&" must be escaped in the url attribute.
  run->url = u"http://a/?x&y";
  text.addRun(std::move(run));
  // A run with nothing set but colour and position still writes size "0" and an empty face.
  auto plain = std::make_unique<TextRun>();
  plain->attributes.color = {0, 0x80, 0xFF, 255};
  plain->attributes.characterPosition = TextAttrs::kSubscript;
  text.addRun(std::move(plain));

  Element element(Matrix{.translateX = 100, .translateY = 100}, ColorTransform{}, 5);
  element.name = u"field";
  // tx is the translation 100 / 20 = 5 plus xMin 40 / 20 = 2, giving 7; ty is 5 plus yMin 0.
  EXPECT_EQ(f.write(element),
            "<DOMDynamicText isSelectable=\"true\" renderAsHTML=\"false\" border=\"true\" lineType=\"multiline no "
            "wrap\" name=\"field\" variableName=\"_root.v\" fontRenderingMode=\"device\" width=\"100\" "
            "height=\"20.5\"><matrix><Matrix tx=\"7\" ty=\"5\" /></matrix><textRuns>"
            "<DOMTextRun><characters>a&lt;b&#xD;c</characters><textAttrs><DOMTextAttrs autoKern=\"true\" "
            "fillColor=\"#FF0000\" alpha=\"0.501961\" alignment=\"justify\" letterSpacing=\"-0.5\" lineSpacing=\"2\" "
            "indent=\"1\" leftMargin=\"3\" rightMargin=\"4\" size=\"12.5\" face=\"Sans\" bold=\"true\" "
            "underlined=\"true\" target=\"\" url=\"http://a/?x&amp;y\" /></textAttrs></DOMTextRun>"
            "<DOMTextRun><characters></characters><textAttrs><DOMTextAttrs autoKern=\"false\" fillColor=\"#0080FF\" "
            "characterPosition=\"subscript\" size=\"0\" face=\"\" /></textAttrs></DOMTextRun></textRuns>"
            "</DOMDynamicText>");
}

TEST(TextDom, InputTextAndTheFieldOrigin) {
  // The element's origin is the field's top left corner: the bounds'
  // offset goes through the instance's scale and rotation.
  TextFixture f;
  Text& text = f.addText(6, SymbolKind::InputText);
  text.bounds = {-40, 1960, 20, 420};
  text.selectable = false;  // input texts do not say
  text.renderAsHTML = true;
  text.lineType = Text::kPassword;
  text.maxCharacters = 12;
  text.fontRenderingMode = Text::kReadability;
  // 0x20000 is 2 in 16.16 fixed point, so b = 2 and c = -2. The corner (xMin, yMin) = (-2, 1)
  // pixels maps to (0·-2 + -2·1, 2·-2 + 0·1) = (-2, -4), which added to (50, 0) gives tx 48 and ty
  // -4.
  Element element(Matrix{.scaleX = 0, .scaleY = 0, .rotateSkew0 = 0x20000, .rotateSkew1 = -0x20000,
                         .translateX = 1000, .translateY = 0},
                  ColorTransform{}, 6);
  EXPECT_EQ(f.write(element),
            "<DOMInputText renderAsHTML=\"true\" border=\"false\" lineType=\"password\" maxCharacters=\"12\" "
            "width=\"100\" height=\"20\"><matrix><Matrix a=\"0\" b=\"2\" c=\"-2\" d=\"0\" tx=\"48\" ty=\"-4\" />"
            "</matrix><textRuns /></DOMInputText>");
}

TEST(TextDom, StaticTextThroughItsOwnMatrix) {
  // The text's matrix applies before the instance's; the box's top left
  // corner, (xMin, yMin) in the text's space, goes through both.
  TextFixture f;
  Text& text = f.addText(7, SymbolKind::StaticText);
  text.bounds = {-200, 1800, 0, 400};
  // A scale of 0x20000 is 2 in 16.16 fixed point.
  text.matrix = Matrix{.scaleX = 0x20000, .scaleY = 0x20000, .translateX = 100};
  text.fontRenderingMode = Text::kStandard;
  text.selectable = false;
  text.autoExpand = true;
  auto run = std::make_unique<TextRun>();
  run->text = u"Hi\r";
  run->attributes.face = u"Serif";
  run->attributes.size = 400;
  run->attributes.letterSpacing = 40;
  run->attributes.leftMargin = 100;
  text.addRun(std::move(run));
  Element element(Matrix{.translateX = 1000, .translateY = 2000}, ColorTransform{}, 7);
  element.name = u"ignored";  // a static text has no name
  // The corner (-200, 0) twips goes through the text matrix to (2·-200 + 100, 0) = (-300, 0), and
  // through the instance to (700, 2000), which is tx 35 and ty 100 pixels. Size 400, letter
  // spacing 40 and margin 100 give 20, 2 and 5.
  EXPECT_EQ(f.write(element),
            "<DOMStaticText fontRenderingMode=\"standard\" width=\"100\" height=\"20\" autoExpand=\"true\" "
            "isSelectable=\"false\"><matrix><Matrix a=\"2\" d=\"2\" tx=\"35\" ty=\"100\" /></matrix><textRuns>"
            "<DOMTextRun><characters>Hi&#xD;</characters><textAttrs><DOMTextAttrs aliasText=\"false\" "
            "autoKern=\"false\" fillColor=\"#000000\" letterSpacing=\"2\" leftMargin=\"5\" size=\"20\" "
            "face=\"Serif\" /></textAttrs></DOMTextRun></textRuns></DOMStaticText>");
}

// The "fonts" section of a document with `fonts`.
std::string fontsSection(std::vector<std::pair<LibraryNumber, std::unique_ptr<Font>>> fonts) {
  // Writes a whole project and cuts out "<fonts>" through "</fonts>".
  auto document = test::movieDocument();
  for (auto& [number, font] : fonts) document->addSymbol(number, std::move(font));
  test::TempDir dir;
  XflWriter writer(dir.path(), nullptr);
  EXPECT_TRUE(writer.write(*document));
  const std::string dom = test::compact(test::readFile(dir / "movie" / "DOMDocument.xml"));
  const size_t begin = dom.find("<fonts>");
  const size_t end = dom.find("</fonts>");
  // 8 is the length of "</fonts>". Without both tags (for example an empty, self-closing section),
  // the whole DOM is returned so that a failure shows it.
  return begin == std::string::npos || end == std::string::npos ? dom : dom.substr(begin, end + 8 - begin);
}

// Every font is named "Symbol", and each code gives one glyph with that character.
std::unique_ptr<Font> fontWith(const char16_t* name, std::u16string_view codes) {
  auto font = std::make_unique<Font>(u"Symbol");
  font->fontName = name;
  for (char16_t c : codes) {
    font->glyphs.push_back(std::make_unique<FontEntity>());
    font->glyphs.back()->code = c;
  }
  return font;
}

// Inclusive on both ends.
std::u16string range(char16_t first, char16_t last) {
  std::u16string s;
  for (char16_t c = first; c <= last; ++c) s += c;
  return s;
}

TEST(FontItemDom, EmbeddingGroups) {
  std::vector<std::pair<LibraryNumber, std::unique_ptr<Font>>> fonts;
  // Upper and lower case complete, five digits; then a font whose
  // punctuation is complete only because one code is there twice, with
  // control codes no XML can carry; then fonts that get no item.
  fonts.emplace_back(3, fontWith(u"Letters", range(u'A', u'Z') + range(u'a', u'z') + u"54321"));
  std::u16string punctuation = range(u' ', u'/') + range(u':', u'@') + range(u'[', u'`') + range(u'{', u'}');
  // The control codes and the lone surrogate 0xD800 are dropped, leaving é and 中 as single
  // characters.
  fonts.emplace_back(4, fontWith(u"Marks", punctuation + u"!\u00E9\u0001\u000B" + char16_t{0xD800} + u"\u4E2D"));
  // A glyph without a font name (5), and a font name without glyphs (6), get no item.
  fonts.emplace_back(5, fontWith(u"", u"x"));
  fonts.emplace_back(6, fontWith(u"Device", u""));
  auto linked = fontWith(u"", u"");
  // The linkage class name alone gives font 7 an item, with linkage attributes before its id and
  // no embedding attributes.
  linked->linkageClassName = u"MyFont";
  fonts.emplace_back(7, std::move(linked));
  EXPECT_EQ(fontsSection(std::move(fonts)),
            "<fonts><DOMFontItem font=\"Letters\" name=\"Symbol\" itemID=\"4dbf4580-323c0003\" id=\"3\" "
            "embedRanges=\"1|2\" embeddedCharacters=\"12345\" lastModified=\"1304380800\" />"
            "<DOMFontItem font=\"Marks\" name=\"Symbol\" itemID=\"4dbf4580-323c0004\" id=\"4\" "
            "embedRanges=\"4\" embeddedCharacters=\"\u00E9\u4E2D\" lastModified=\"1304380800\" />"
            "<DOMFontItem font=\"\" name=\"Symbol\" itemID=\"4dbf4580-323c0007\" linkageExportForAS=\"true\" "
            "linkageExportInFirstFrame=\"true\" linkageClassName=\"MyFont\" id=\"7\" "
            "lastModified=\"1304380800\" /></fonts>");
}

}  // namespace
}  // namespace orvex
