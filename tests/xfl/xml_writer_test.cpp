/*
 * These tests drive XmlWriter into a RecordingStream and compare the exact bytes it received. They
 * cover the line layout, the escaping of attribute values and text, how characters that XML cannot
 * hold are replaced, how CDATA is split, and how a stream error carries through to the element
 * calls. When libxml2 is available, the writer's output is also parsed. Thousands of random
 * hostile strings are written as an attribute, as text and as CDATA, and each must parse as
 * well-formed XML and read back to the expected content.
 */
#include <gtest/gtest.h>
#ifdef TESSAPORT_HAVE_LIBXML2
#include <libxml/parser.h>
#include <libxml/tree.h>
#endif

#include <random>

#include "code/source_printer.h"
#include "code/statement.h"
#include "platform/codepage.h"
#include "tests/xfl/recording_stream.h"
#include "xfl/xml_writer.h"

namespace orvex {
namespace {

// Each nesting level is indented by four spaces and every line ends in CR LF. An element that
// holds only text stays on one line, and an element with no content becomes "<c ... />".
// formatAttribute works like printf here: 255, 0 and 16 with "%02X" give FF, 00 and 10, so the
// value is "#FF0010".
TEST(XmlWriter, LayoutOfElementsAttributesAndText) {
  test::RecordingStream target;
  XmlWriter xml(target);
  EXPECT_TRUE(xml.openElement(u"a"));
  EXPECT_TRUE(xml.attribute(u"x", u"1"));
  EXPECT_TRUE(xml.openElement(u"b"));
  EXPECT_TRUE(xml.text(u"t"));
  EXPECT_TRUE(xml.closeElement());
  EXPECT_TRUE(xml.openElement(u"c"));
  EXPECT_TRUE(xml.formatAttribute(u"color", u"#%02X%02X%02X", 255, 0, 16));
  EXPECT_TRUE(xml.closeElement());
  // Nothing reaches the stream until the outermost element closes.
  EXPECT_TRUE(target.writes.empty()) << "everything waits in the buffer";
  EXPECT_TRUE(xml.closeElement());  // the outermost one flushes
  EXPECT_EQ(target.all(), "<a x=\"1\">\r\n    <b>t</b>\r\n    <c color=\"#FF0010\" />\r\n</a>\r\n");
  EXPECT_EQ(xml.openElements(), 0u);
}

// When text has already been written in "p", no line break is put before the child "q", so its
// indent directly follows "t". The elements inside "q" and the closing tags then go back to the
// usual line layout.
TEST(XmlWriter, EmptyElementsAndChildrenAfterText) {
  test::RecordingStream target;
  XmlWriter xml(target);
  xml.openElement(u"e");
  xml.closeElement();
  EXPECT_EQ(target.all(), "<e />\r\n");

  test::RecordingStream target2;
  XmlWriter mixed(target2);
  mixed.openElement(u"p");
  mixed.text(u"t");
  mixed.openElement(u"q");
  mixed.openElement(u"r");
  mixed.closeElement();
  mixed.closeElement();
  mixed.closeElement();
  EXPECT_EQ(target2.all(), "<p>t    <q>\r\n        <r />\r\n    </q>\r\n</p>\r\n");
}

// Tab, LF and CR in attribute values become character references, so a parser's attribute
// normalization does not turn them into spaces. Quotes and apostrophes are escaped only in
// attributes; in text, only <, & and > are escaped. U+00E9 comes out as the UTF-8 bytes C3 A9.
TEST(XmlWriter, EscapesValuesAndText) {
  test::RecordingStream target;
  XmlWriter xml(target);
  xml.openElement(u"e");
  xml.attribute(u"v", u"\t\n\r\"&'<>\u00e9");
  xml.text(u"a<b & c>\u00e9");
  xml.closeElement();
  EXPECT_EQ(target.all(),
            "<e v=\"&#x9;&#xA;&#xD;&quot;&amp;&apos;&lt;&gt;\xC3\xA9\">a&lt;b &amp; c&gt;\xC3\xA9</e>\r\n");
}

// NUL, U+0001, U+FFFE and a lone high surrogate in the attribute become U+FFFD (EF BF BD). So do
// U+001F, U+FFFF and a lone low surrogate in the text, and U+000B inside CDATA. U+007F is allowed
// in XML and passes through unchanged.
TEST(XmlWriter, CharactersXmlCannotHoldBecomeReplacements) {
  test::RecordingStream target;
  XmlWriter xml(target);
  xml.openElement(u"e");
  // The explicit length keeps the embedded NUL inside the view.
  xml.attribute(u"v", std::u16string_view(u"a\0b\x1\xFFFE\xD800", 6));
  xml.text(std::u16string_view(u"\x1f\xFFFF\xDC00", 3));
  xml.cdataStart();
  xml.write(std::u16string_view(u"\x0b\x7f", 2));
  xml.cdataEnd();
  xml.closeElement();
  const std::string r = "\xEF\xBF\xBD";
  EXPECT_EQ(target.all(), "<e v=\"a" + r + "b" + r + r + r + "\">" + r + r + r + "<![CDATA[" + r + "\x7F]]></e>\r\n");
}

// Every "]]>" is split by closing the section after "]]" and reopening it before ">". For example,
// "a]]>b" becomes "a]]" + "]]><![CDATA[" + ">b". The writer recognizes the sequence across
// separate writes too: "x]", "]", ">" gives "x]]]]><![CDATA[>".
TEST(XmlWriter, CdataIsSplitWhereItWouldEndEarly) {
  test::RecordingStream target;
  XmlWriter xml(target);
  xml.openElement(u"s");
  xml.cdataStart();
  xml.write(u"a]]>b");
  xml.write(u"x]");  // across writes as well
  xml.write(u"]");
  xml.write(u">]]]>");
  xml.cdataEnd();
  xml.closeElement();
  EXPECT_EQ(target.all(),
            "<s><![CDATA[a]]]]><![CDATA[>bx]]]]><![CDATA[>]]]]]><![CDATA[>]]></s>\r\n");
}

// Closing "child" still succeeds because the output only waits in the buffer. The failure shows up
// when the outermost close writes to the target; errorCode() then reports 28, and later calls such
// as openElement fail too.
TEST(XmlWriter, AFailingTargetFailsTheElements) {
  test::RecordingStream target(5, 28);
  XmlWriter xml(target);
  xml.openElement(u"root");
  xml.openElement(u"child");
  EXPECT_TRUE(xml.closeElement());
  EXPECT_FALSE(xml.closeElement());
  EXPECT_EQ(xml.errorCode(), 28u);
  EXPECT_FALSE(xml.openElement(u"more"));
}

#ifdef TESSAPORT_HAVE_LIBXML2
// ---------------------------------------------------------------------------
// Well-formedness, checked by libxml2, over hostile text.

struct Parsed {
  bool wellFormed = false;
  std::string attribute;
  std::string text;
  std::string cdata;
};

// The document is read with network access disabled and error printing silenced; a null document
// means it was not well-formed. The function collects attribute "v" of child "a", the text nodes
// of "t" and the CDATA nodes of "c". Escaping and CDATA splitting can leave several nodes, so
// their contents are appended together.
Parsed parse(const std::string& bytes) {
  Parsed result;
  xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "test.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return result;
  result.wellFormed = true;
  xmlNodePtr root = xmlDocGetRootElement(doc);
  // A parsed document has a root element here, so root is not null.
  for (xmlNodePtr n = root->children; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    const std::string name = reinterpret_cast<const char*>(n->name);
    if (name == "a") {
      xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>("v"));
      if (v) result.attribute = reinterpret_cast<const char*>(v);
      xmlFree(v);
    } else {
      for (xmlNodePtr c = n->children; c; c = c->next) {
        const char* content = reinterpret_cast<const char*>(c->content ? c->content : BAD_CAST "");
        if (c->type == XML_TEXT_NODE && name == "t") result.text += content;
        if (c->type == XML_CDATA_SECTION_NODE && name == "c") result.cdata += content;
      }
    }
  }
  xmlFreeDoc(doc);
  return result;
}

// What the writer makes of `text`: characters XML cannot hold become
// U+FFFD (lone surrogates in the UTF-8 encoding).
std::string expectedContent(const std::u16string& text) {
  std::u16string kept = text;
  for (char16_t& c : kept)
    if ((c < 0x20 && c != 9 && c != 10 && c != 13) || c == 0xFFFE || c == 0xFFFF) c = 0xFFFD;
  return platform::utf16ToUtf8(kept);
}

// The parser turns CR LF and lone CR into LF where they stand as they are.
std::string normalizeLineEnds(const std::string& s) {
  // For example, "a\r\r\nb" becomes "a\n\nb". Only the CDATA is compared through this function:
  // the attribute and text compare equal to the expected content without it, because the writer
  // escapes CR there, while CDATA has no escapes.
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      out += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Builds 0 to 39 pieces that mix markup delimiters, line ends, control characters, surrogate
// halves, noncharacters and arbitrary code units. The emoji is a surrogate pair, so the random
// cuts below can split it.
std::u16string hostileText(std::mt19937& random) {
  static const std::u16string_view pieces[] = {
      u"]]>", u"]]", u"]", u">", u"<", u"&", u"\"", u"'", u"<![CDATA[", u"\r\n", u"\r", u"\t",
      u"\U0001F600", u"\u00e9", u"text", u"&amp;", u"\uFFFD",
  };
  std::u16string s;
  const int n = static_cast<int>(random() % 40);
  for (int i = 0; i < n; ++i) {
    switch (random() % 4) {
      case 0: s += pieces[random() % std::size(pieces)]; break;
      case 1: s += static_cast<char16_t>(random() % 0x20); break;
      case 2: {
        static const char16_t odd[] = {0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFE, 0xFFFF, 0x7F, 0x85, 0xFEFF};
        s += odd[random() % std::size(odd)];
        break;
      }
      default: s += static_cast<char16_t>(random() % 0x10000); break;
    }
  }
  return s;
}

TEST(XmlWriter, OutputIsWellFormedWhateverTheText) {
  // A fixed seed makes a failing round reproducible, and the round number is printed with each
  // failure.
  std::mt19937 random(2024);
  for (int round = 0; round < 2000; ++round) {
    const std::u16string value = hostileText(random);
    test::RecordingStream target;
    XmlWriter xml(target);
    xml.openElement(u"root");
    xml.openElement(u"a");
    xml.attribute(u"v", value);
    xml.closeElement();
    xml.openElement(u"t");
    xml.text(value);
    xml.closeElement();
    xml.openElement(u"c");
    xml.cdataStart();
    // In pieces, so that "]]>" and surrogate pairs also fall across writes.
    for (size_t at = 0; at < value.size();) {
      // Pieces are 1 to 5 code units, cut short at the end. For example, with a size of 3, at = 1
      // and a draw of 5, min(5, 2) gives 2.
      const size_t n = std::min<size_t>(1 + random() % 5, value.size() - at);
      xml.write(std::u16string_view(value).substr(at, n));
      at += n;
    }
    xml.cdataEnd();
    xml.closeElement();
    // Only the outermost close writes to the stream, so this result reports any stream error.
    EXPECT_TRUE(xml.closeElement());

    const Parsed parsed = parse(target.all());
    ASSERT_TRUE(parsed.wellFormed) << "round " << round << ": " << target.all();
    const std::string expected = expectedContent(value);
    EXPECT_EQ(parsed.attribute, expected) << "round " << round;
    EXPECT_EQ(parsed.text, expected) << "round " << round;
    EXPECT_EQ(parsed.cdata, normalizeLineEnds(expected)) << "round " << round;
  }
}

TEST(XmlWriter, AScriptSurvivesInsideCdata) {
  // trace("]]>" + "\x01"); the way a frame script is written
  StatementPtr script = makeBlock();
  script->appendChild(makeCallStmt(
      u"trace", makeOperator(OperatorCode::Add, makeStringLiteral(u"]]>"), makeStringLiteral(u"\x01\xD800"))));
  script->appendChild(makeExprStmt(makeOperator(OperatorCode::Index, makeIdentifier(u"a", NameRole::LocalName),
                                                makeOperator(OperatorCode::Index, makeIdentifier(u"b", NameRole::LocalName),
                                                             makeIdentifier(u"c", NameRole::LocalName)))));
  script->appendChild(makeExprStmt(makeOperator(OperatorCode::Greater,
                                                makeOperator(OperatorCode::Index, makeIdentifier(u"a", NameRole::LocalName),
                                                             makeStringLiteral(u"]")),
                                                makeIdentifier(u"x", NameRole::LocalName))));
  test::RecordingStream target;
  XmlWriter xml(target);
  xml.openElement(u"root");
  xml.openElement(u"c");
  xml.cdataStart();
  SourcePrinter(xml).printStatement(*script, true);
  xml.cdataEnd();
  xml.closeElement();
  xml.closeElement();
  const Parsed parsed = parse(target.all());
  ASSERT_TRUE(parsed.wellFormed) << target.all();
  // The CDATA must match both printSource of the same script, with line ends normalized, and the
  // literal text.
  EXPECT_EQ(parsed.cdata, normalizeLineEnds(printSource(*script).toUtf8()));
  EXPECT_EQ(parsed.cdata, "trace(\"]]>\" + \"\\u0001\\uD800\");\na[b[c]];\na[\"]\"] > x;");
}

#endif  // TESSAPORT_HAVE_LIBXML2

}  // namespace
}  // namespace orvex
