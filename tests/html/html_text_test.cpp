// The HTML of edit texts: character references, attribute values, the
// parser's tree, and the runs made from it.
#include <gtest/gtest.h>

#include "html/html_parser.h"
#include "html/html_runs.h"
#include "html/html_text.h"

namespace orvex {
namespace {

// Names match regardless of case, and &nbsp; becomes a plain space. Unknown names, malformed
// numbers and code 0 stay as written; a reference without ";" is not one.
TEST(HtmlText, CharacterReferences) {
  const struct {
    std::u16string_view in, out;
  } cases[] = {
      {u"a&nbsp;b", u"a b"},  // a plain space
      {u"&#65;&#x41;&#X61;", u"AAa"},
      {u"&LT;&gt;&Amp;&quot;&apos;", u"<>&\"'"},
      {u"&foo; &#1a; &#; &#x; &#0;", u"&foo; &#1a; &#; &#x; &#0;"},
      {u"fish & chips", u"fish & chips"},     // runs to the end: no reference
      {u"a & b;&amp;", u"a & b;&"},            // runs to the first ";"
      {u"&#x1F600;", u"\U0001F600"},           // a surrogate pair
      {u"&#x110000;&#99999999999;", u"&#x110000;&#99999999999;"},  // past the last code
      {u"tail &amp", u"tail &"},
  };
  // The view is narrowed char by char only to label a failure.
  for (const auto& c : cases) EXPECT_EQ(html::decodeEntities(c.in), c.out) << std::string(c.in.begin(), c.in.end());
  // The optional overload returns the fallback when there is no text and decodes the text
  // otherwise.
  EXPECT_EQ(html::decodeEntities(std::nullopt, u"absent"), u"absent");
  EXPECT_EQ(html::decodeEntities(std::u16string_view(u"&lt;"), u"absent"), u"<");
}

TEST(HtmlText, AttributeValues) {
  EXPECT_EQ(html::parseInteger(u"14"), 14);
  EXPECT_EQ(html::parseInteger(u"-3"), -3);
  EXPECT_EQ(html::parseInteger(u"+7"), 7);
  for (std::u16string_view bad : {u"", u"+", u"12px", u"1.5", u" 3"}) EXPECT_FALSE(html::parseInteger(bad));
  // A number too large for its digits is capped at 1,000,000,000,000,000 instead of failing.
  EXPECT_EQ(html::parseInteger(u"99999999999999999999999"), 1000000000000000);

  EXPECT_EQ(html::parseDecimal(u"-1.25"), -1.25);
  EXPECT_EQ(html::parseDecimal(u"3"), 3.0);
  EXPECT_EQ(html::parseDecimal(u".5"), 0.5);
  for (std::u16string_view bad : {u"", u"-", u".", u"1.2.3", u"2e3"}) EXPECT_FALSE(html::parseDecimal(bad));

  EXPECT_EQ(html::parseBoolean(u"TRUE"), true);
  EXPECT_EQ(html::parseBoolean(u"1"), true);
  EXPECT_EQ(html::parseBoolean(u"False"), false);
  EXPECT_EQ(html::parseBoolean(u"0"), false);
  EXPECT_FALSE(html::parseBoolean(u"yes"));

  EXPECT_EQ(html::parseColor(u"#FF8000"), (Color{255, 128, 0, 255}));
  EXPECT_EQ(html::parseColor(u"#00ff00"), (Color{0, 255, 0, 255}));
  // A bare "#" gives opaque black; the alpha is 255 in every parsed colour.
  EXPECT_EQ(html::parseColor(u"#"), (Color{0, 0, 0, 255}));
  EXPECT_FALSE(html::parseColor(u"red"));
  EXPECT_FALSE(html::parseColor(u"#12G"));
}

// The tree in a compact notation: elements as name[attributes](children),
// text nodes in quotes.
std::string dump(const HtmlElement& element) {
  std::string out;
  for (const HtmlNode* n = element.firstChild(); n; n = n->nextSibling()) {
    if (n->type() == HtmlNode::kText) {
      const auto& text = static_cast<const HtmlTextNode*>(n)->text;
      out.append("'").append(text.begin(), text.end()).append("'");
      continue;
    }
    const auto& e = *static_cast<const HtmlElement*>(n);
    // Checks each child's parent link on the way down; the recursion suits only the shallow trees
    // of these cases.
    EXPECT_EQ(e.parent(), &element);
    out.append(e.name.begin(), e.name.end());
    // Only the a, face and size attributes are printed, each as [value], in that order.
    for (const char16_t* name : {u"a", u"face", u"size"})
      if (const auto v = e.attribute(name)) out.append("[").append(v->begin(), v->end()).append("]");
    out.append("(").append(dump(e)).append(")");
  }
  return out;
}

TEST(HtmlParser, Trees) {
  const struct {
    std::u16string_view in;
    std::string tree;
  } cases[] = {
      {u"", ""},
      {u"<P ALIGN='left'>a<B>b</b>c</P>d", "P('a'B('b')'c')'d'"},
      {u"<font FACE=\"x y\" face='2' Size=3 >t</font>", "font[x y][3]('t')"},  // the first value of a name wins
      {u"<font size=3>t</font> u", "font[3>t</font>]()"},  // an unquoted value runs to white space
      {u"a<br>b<TAB>c<img a=1/>d", "'a'br()'b'TAB()'c'img[1]()'d'"},
      {u"< b >x</b >", "b('x')"},
      {u"<p>open <b>still", "p('open 'b('still'))"},
      {u"<font a=1", "font[1]()"},        // the end of the text ends the parse
      {u"<font a=", "font[]()"},
      {u"<b>x</", "b('x')"},
      {u"<a>b</>c", "a('b')'c'"},          // a nameless closing tag closes what is open
  };
  for (const auto& c : cases) {
    HtmlParser parser;
    EXPECT_TRUE(parser.parse(c.in)) << c.tree;
    EXPECT_EQ(dump(parser), c.tree);
  }
}

// errorOffset is where the offending markup starts. The tree keeps what parsed before it, and
// openElement is the element left open there.
TEST(HtmlParser, MalformedMarkupStopsBeforeItsTag) {
  const struct {
    std::u16string_view in;
    size_t offset;
    std::string tree;
    const char16_t* open;  // the element open where it stopped
  } cases[] = {
      {u"x < 5", 2, "'x '", u""},
      {u"<b>a</i>", 4, "b('a')", u"b"},
      {u"</p>", 0, "", u""},
      {u"<b>t<font color='red>x", 4, "b('t')", u"b"},  // the unfinished element goes
      {u"<b =1>", 0, "", u""},
      {u"<b c >", 0, "", u""},
      {u"x</", 1, "'x'", u""},
      {u"<b c=1 / x>", 0, "", u""},
      {u"<p>a</p x>", 4, "p('a')", u"p"},
  };
  for (const auto& c : cases) {
    HtmlParser parser;
    EXPECT_FALSE(parser.parse(c.in)) << c.tree;
    EXPECT_EQ(parser.errorOffset(), c.offset) << c.tree;
    EXPECT_EQ(dump(parser), c.tree);
    // An empty name means no element was open, so the root is open.
    EXPECT_EQ(parser.openElement()->name, std::u16string_view(c.open));
  }
}

std::vector<std::u16string> runTexts(const Text& text) {
  std::vector<std::u16string> out;
  for (const auto& run : text.runs) out.push_back(run->text.toStdString());
  return out;
}

// A closing </p> ends its runs with "\r", and <br> and <sbr> give "\r" while <tab> gives "\t".
// Empty elements make no run, and runs split where the formatting changes.
TEST(HtmlRuns, TextsOfTheRuns) {
  const struct {
    std::u16string_view in;
    std::vector<std::u16string> runs;
  } cases[] = {
      {u"<p>A</p><p>B</p>", {u"A\r", u"B"}},
      {u"A<br>B<sbr />C<tab/>D", {u"A\rB\rC\tD"}},
      {u"<b></b>x", {u"x"}},
      {u"a<b>b</b>c &amp; d", {u"a", u"b", u"c & d"}},
      {u"<p><b>x</b></p><p></p><p>y</p>", {u"x\r\r", u"y"}},
      {u"", {}},
  };
  for (const auto& c : cases) {
    Text text(SymbolKind::DynamicText);
    size_t stopped = 0;
    EXPECT_TRUE(appendHtmlRuns(text, c.in, TextAttrs{}, stopped));
    EXPECT_EQ(runTexts(text), c.runs) << std::string(c.in.begin(), c.in.end());
  }
}

TEST(HtmlRuns, AttributesOfTheRuns) {
  TextAttrs defaults;
  defaults.size = 250;
  defaults.face = u"Base";
  defaults.letterSpacing = 45;
  Text text(SymbolKind::DynamicText);
  size_t stopped = 0;
  // Sizes, letter spacing, margins and leading are in twentieths of a point: SIZE 14 → 280,
  // LETTERSPACING 1.5 → 30, LEFTMARGIN 3 → 60, LEADING -2 → -40.
  ASSERT_TRUE(appendHtmlRuns(text,
                             u"<P ALIGN=\"center\"><FONT FACE=\"A&amp;B\" SIZE=\"14\" COLOR=\"#336699\" "
                             u"LETTERSPACING=\"1.5\" KERNING=\"1\"><A HREF=\"http://x/?a=1&amp;b\" TARGET=\"_blank\">"
                             u"<B><I><U>link</U></I></B></A></FONT></P><TEXTFORMAT LEFTMARGIN=\"3\" INDENT=\"x\" "
                             u"LEADING=\"-2\"><FONT>plain</FONT></TEXTFORMAT>",
                             defaults, stopped));
  ASSERT_EQ(text.runs.size(), 2u);
  const TextRun& link = *text.runs[0];
  EXPECT_EQ(link.text, u"link");
  EXPECT_EQ(link.url, u"http://x/?a=1&b");
  EXPECT_EQ(link.target, u"_blank");
  const TextAttrs& a = link.attributes;
  EXPECT_EQ(a.alignment, TextAttrs::kCenter);
  EXPECT_EQ(a.face, u"A&B");
  EXPECT_EQ(a.size, 280);
  EXPECT_EQ(a.color, (Color{0x33, 0x66, 0x99, 255}));
  EXPECT_EQ(a.letterSpacing, 30);
  EXPECT_TRUE(a.kerning && a.bold && a.italic && a.underline);

  const TextRun& plain = *text.runs[1];
  EXPECT_EQ(plain.url, u"");
  const TextAttrs& p = plain.attributes;
  EXPECT_EQ(p.face, u"Base");
  // The default 250 is 12.5 points, so a FONT without SIZE gives 12 × 20 = 240.
  EXPECT_EQ(p.size, 240);  // a font without a size rounds down to whole points
  EXPECT_EQ(p.letterSpacing, 45);
  EXPECT_EQ(p.leftMargin, 60);
  // An attribute that does not parse leaves the inherited value in place.
  EXPECT_EQ(p.indent, 0);  // not a number: unchanged
  EXPECT_EQ(p.leading, -40);
  EXPECT_FALSE(p.bold);
  // Alignment comes from the P element, so text outside it stays left-aligned.
  EXPECT_EQ(p.alignment, TextAttrs::kLeft);
}

TEST(HtmlRuns, MalformedMarkupKeepsEveryCharacter) {
  // What parsed makes runs; the rest follows as it stands, formatted by
  // the elements open where the parser stopped.
  Text text(SymbolKind::DynamicText);
  size_t stopped = 0;
  EXPECT_FALSE(appendHtmlRuns(text, u"<p>a</p><b>x &amp; <i>y</i> < 5 &amp; </b>z", TextAttrs{}, stopped));
  // 28 is the offset of the stray "<" in " < 5". From there the text is kept raw, so "&amp;" is
  // not decoded, and it is bold because b is still open while i has closed.
  EXPECT_EQ(stopped, 28u);
  EXPECT_EQ(runTexts(text), (std::vector<std::u16string>{u"a", u"x & ", u"y", u" ", u"< 5 &amp; </b>z"}));
  EXPECT_TRUE(text.runs.back()->attributes.bold);
  EXPECT_FALSE(text.runs.back()->attributes.italic);
}

TEST(HtmlRuns, DeepNestingIsNoProblem) {
  // 10,000 open elements, each with text: no recursion, and each run costs
  // only its own nodes.
  std::u16string html;
  // Each repeat opens font and b and never closes them, giving 20,000 nested elements and 10,000
  // runs.
  for (int i = 0; i < 10000; ++i) html += u"<font size=\"9\"><b>x";
  HtmlParser parser;
  EXPECT_TRUE(parser.parse(html));
  Text text(SymbolKind::DynamicText);
  size_t stopped = 0;
  EXPECT_TRUE(appendHtmlRuns(text, html, TextAttrs{}, stopped));
  ASSERT_EQ(text.runs.size(), 10000u);
  // SIZE 9 gives 9 × 20 = 180 twentieths of a point, taken from the innermost font.
  EXPECT_EQ(text.runs.back()->attributes.size, 180);
  EXPECT_TRUE(text.runs.back()->attributes.bold);
}

}  // namespace
}  // namespace orvex
