/*
 * Keeps a stack of open elements, each recording whether its start tag is still open or holds text
 * or child elements, and picks from that how to end a start tag and how to close. openElement()
 * ends the parent's start tag, closeElement() writes either " />" or an end tag, and text() and
 * cdataStart() end the start tag with no line break. All output goes through markup() to the UTF-8
 * stream. The raw write() instead checks each character, and inside CDATA it counts trailing "]"
 * across calls so that a "]]>" split between two calls is still caught.
 */
#include "xfl/xml_writer.h"

#include <charconv>

namespace orvex {

namespace {

// Characters XML 1.0 does not allow anywhere, not even as references.
// Surrogates are left to the UTF-8 encoding, which turns lone ones into
// U+FFFD.
bool isForbidden(char16_t c) { return (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF; }

constexpr std::u16string_view kReplacement = u"\uFFFD";

// The replacement of `c` in attribute values and text, or empty.
std::u16string_view escapeOf(char16_t c) {
  // Tab, LF and CR become references so that attribute value normalization does not turn them into
  // spaces when the file is read back.
  switch (c) {
    case 0x09: return u"&#x9;";
    case 0x0A: return u"&#xA;";
    case 0x0D: return u"&#xD;";
    case u'"': return u"&quot;";
    case u'&': return u"&amp;";
    case u'\'': return u"&apos;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    default: return isForbidden(c) ? kReplacement : std::u16string_view();
  }
}

}  // namespace

XmlWriter::XmlWriter(OutputStream& target) : Utf8OutputStream(target) {}

// Unlike isForbidden, this also rejects both surrogate halves (0xD800–0xDFFF), because the encoder
// replaces a lone one.
bool XmlWriter::keepsCharacter(char16_t c) { return !isForbidden(c) && (c < 0xD800 || c > 0xDFFF); }

XmlWriter::~XmlWriter() = default;

void XmlWriter::indent(uint32_t depth) {
  static constexpr std::u16string_view kSpaces = u"                                ";  // 8 levels
  // Computed in 64 bits and written in chunks of up to 32 spaces: depth 10 gives 40, written as 32
  // and then 8.
  uint64_t count = uint64_t(depth) * 4;
  while (count > 0) {
    const size_t n = count < kSpaces.size() ? static_cast<size_t>(count) : kSpaces.size();
    markup(kSpaces.substr(0, n));
    count -= n;
  }
}

void XmlWriter::writeEscaped(std::u16string_view value) {
  // `run` marks where the unescaped stretch starts, so plain text is written in whole pieces:
  // "a<b" gives "a", "&lt;", "b".
  size_t run = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const std::u16string_view escape = escapeOf(value[i]);
    if (escape.empty()) continue;
    if (i > run) markup(value.substr(run, i - run));
    markup(escape);
    run = i + 1;
  }
  if (value.size() > run) markup(value.substr(run));
}

bool XmlWriter::decimalAttribute(std::u16string_view name, double value) {
  // The longest fixed notation of a double, the smallest subnormal with its
  // sign, is 1077 characters.
  char digits[1100];
  // With no precision, to_chars gives the shortest text that reads back as the same value; if it
  // fails, the attribute is written with an empty value.
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  std::u16string text;
  if (result.ec == std::errc()) text.assign(digits, result.ptr);
  return attribute(name, text);
}

bool XmlWriter::openElement(std::u16string_view name) {
  if (inCdata_) cdataEnd();
  uint32_t depth = 0;
  if (!open_.empty()) {
    OpenElement& parent = open_.back();
    // Only the first child ends the parent's start tag; later siblings find Children already set.
    if (parent.content == Content::None) {
      markup(u">\r\n");
      parent.content = Content::Children;
    }
    depth = parent.depth + 1;
  }
  indent(depth);
  markup(u"<");
  markup(name);
  open_.push_back({String(name), Content::None, depth});
  return errorCode() == kNoError;
}

bool XmlWriter::attribute(std::u16string_view name, std::u16string_view value) {
  markup(u" ");
  markup(name);
  markup(u"=\"");
  writeEscaped(value);
  markup(u"\"");
  return errorCode() == kNoError;
}

void XmlWriter::beginText() {
  if (!open_.empty() && open_.back().content == Content::None) {
    markup(u">");
    open_.back().content = Content::Text;
  }
}

bool XmlWriter::text(std::u16string_view value) {
  if (inCdata_) cdataEnd();
  beginText();
  writeEscaped(value);
  return errorCode() == kNoError;
}

bool XmlWriter::cdataStart() {
  // A second start while a section is open writes nothing.
  if (inCdata_) return errorCode() == kNoError;
  beginText();
  markup(u"<![CDATA[");
  inCdata_ = true;
  closingBrackets_ = 0;
  return errorCode() == kNoError;
}

bool XmlWriter::cdataEnd() {
  if (inCdata_) markup(u"]]>");
  inCdata_ = false;
  closingBrackets_ = 0;
  return errorCode() == kNoError;
}

bool XmlWriter::closeElement() {
  if (inCdata_) cdataEnd();
  // With no element open, nothing is written and the result is false.
  if (open_.empty()) return false;
  const OpenElement& top = open_.back();
  switch (top.content) {
    case Content::None: markup(u" />"); break;
    // Only elements with children get their end tag on its own indented line; after text, the end
    // tag follows directly.
    case Content::Children: indent(top.depth); [[fallthrough]];
    case Content::Text:
      markup(u"</");
      markup(top.name.view());
      markup(u">");
      break;
  }
  markup(u"\r\n");
  open_.pop_back();
  if (errorCode() != kNoError) return false;
  return open_.empty() ? flush() : true;
}

bool XmlWriter::write(const char16_t* text, int32_t length) {
  // A negative length means the text ends at its first null; a null pointer counts as empty.
  if (length < 0) length = static_cast<int32_t>(std::u16string_view(text ? text : u"").size());
  const std::u16string_view value(text, static_cast<size_t>(length));
  size_t run = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const char16_t c = value[i];
    if (isForbidden(c)) {
      if (i > run) markup(value.substr(run, i - run));
      markup(kReplacement);
      run = i + 1;
      // The replacement breaks any run of "]", so the count starts over.
      closingBrackets_ = 0;
      continue;
    }
    if (!inCdata_) continue;
    // In CDATA, "a]]>b" is written as "a]]", "]]><![CDATA[", ">b", which yields two sections
    // holding "a]]" and ">b".
    if (c == u'>' && closingBrackets_ >= 2) {
      // "]]>" would end the section: end it after the "]]" and start a new
      // one with the ">".
      if (i > run) markup(value.substr(run, i - run));
      markup(u"]]><![CDATA[");
      run = i;
    }
    closingBrackets_ = c == u']' ? closingBrackets_ + 1 : 0;
  }
  if (value.size() > run) markup(value.substr(run));
  return errorCode() == kNoError;
}

}  // namespace orvex
