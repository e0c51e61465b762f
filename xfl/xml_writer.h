// Writes XML documents: elements with four-space indentation and CR LF
// line ends, escaped attribute values and text, and CDATA sections.
//
// Whatever text it is given, the output is well-formed: characters that
// XML 1.0 cannot hold at all (control characters other than tab, line feed
// and carriage return, U+FFFE, U+FFFF) are written as U+FFFD, as are lone
// surrogates, and a "]]>" inside a CDATA section is split across two
// sections so that the content survives unchanged.
//
// No XML declaration is written; a file starts with its outermost element.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/string.h"
#include "xfl/utf8_output_stream.h"

namespace orvex {

class XmlWriter : public Utf8OutputStream {
 public:
  explicit XmlWriter(OutputStream& target);
  ~XmlWriter() override;

  // Starts a child of the open element (or the outermost element) on a
  // new, indented line. True while errorCode() is 0.
  bool openElement(std::u16string_view name);
  // Adds an attribute to the start tag just opened (call it before any
  // content or child).
  bool attribute(std::u16string_view name, std::u16string_view value);
  // An attribute whose value is printf-style formatted ("%d", "%g",
  // "#%02X%02X%02X", ...) and then escaped like any value.
  template <typename... Args>
  bool formatAttribute(std::u16string_view name, std::u16string_view format, const Args&... args) {
    return attribute(name, String::format(format, args...).view());
  }
  // An attribute holding `value` as the shortest decimal text that reads
  // back as the same double, without an exponent: 56756 / 65536 gives
  // "0.86602783203125", 1.0 "1", 1 / 65536 "0.0000152587890625".
  bool decimalAttribute(std::u16string_view name, double value);
  // Text content of the open element, escaped.
  bool text(std::u16string_view value);
  // Starts a CDATA section in the open element. The content follows with
  // write(); end the section with cdataEnd(), not by writing "]]>".
  bool cdataStart();
  bool cdataEnd();
  // Ends the open element: " />" when it is empty, else its end tag. The
  // result is false once errorCode() is set; closing the outermost element
  // flushes and gives the flush's result.
  bool closeElement();

  // Whether `c` passes unchanged as a character of its own: XML allows it
  // and it is no half of a surrogate pair.
  static bool keepsCharacter(char16_t c);

  // Number of elements open.
  size_t openElements() const { return open_.size(); }

  using Utf8OutputStream::write;
  // Raw text, not escaped; see the class comment for what is still changed.
  bool write(const char16_t* text, int32_t length) override;

 private:
  enum class Content : int32_t {
    None = 0,      // the start tag is still open
    Text = 1,      // text or CDATA written inside
    Children = 2,  // child elements written inside
  };
  struct OpenElement {
    String name;
    Content content;
    uint32_t depth;
  };

  // Markup and already escaped text, past the checks of write().
  bool markup(std::u16string_view text) {
    return Utf8OutputStream::write(text.data(), static_cast<int32_t>(text.size()));
  }
  void indent(uint32_t depth);
  void writeEscaped(std::u16string_view value);
  // Ends the start tag of the open element before text or CDATA.
  void beginText();

  std::vector<OpenElement> open_;
  bool inCdata_ = false;
  int32_t closingBrackets_ = 0;  // "]" written last inside the CDATA section
};

}  // namespace orvex
