/*
 * Builds the element tree from edit-text HTML in one pass. parse() turns the text between tags
 * into text nodes and hands each "<" to readTag, which moves a shared cursor and the current
 * element as it opens or closes elements and reads attributes. Nodes are created through make(),
 * which keeps them in nodes_ so the root owns all of them, and linked with appendChild. On a
 * malformed tag, the element that tag opened is unlinked and destroyed, and the error offset and
 * open element are recorded.
 */
#include "html/html_parser.h"

#include <algorithm>

#include "html/html_text.h"

namespace orvex {
namespace {

bool isSpace(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }
bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// A cursor over the source text.
struct Cursor {
  std::u16string_view text;
  size_t at = 0;

  bool atEnd() const { return at >= text.size(); }
  char16_t peek() const { return text[at]; }
  void skipSpace() {
    while (!atEnd() && isSpace(peek())) ++at;
  }
  // The longest run of ASCII letters from here.
  std::u16string_view name() {
    const size_t start = at;
    while (!atEnd() && isLetter(peek())) ++at;
    return text.substr(start, at - start);
  }
};

enum class TagResult { Done, EndOfText, Malformed };

}  // namespace

void HtmlElement::appendChild(HtmlNode* child) {
  // Appending costs constant time through last_; the child's old links are overwritten, not
  // unhooked.
  child->parent_ = this;
  child->previous_ = last_;
  child->next_ = nullptr;
  if (last_)
    last_->next_ = child;
  else
    first_ = child;
  last_ = child;
}

void HtmlElement::removeLastChild() {
  HtmlNode* child = last_;
  if (!child) return;
  // Only the tail is ever removed, which is all parse() needs to undo the element that a failed
  // tag opened.
  last_ = child->previous_;
  if (last_)
    last_->next_ = nullptr;
  else
    first_ = nullptr;
  child->parent_ = nullptr;
  child->previous_ = nullptr;
}

// When one name is a prefix of the other, the shorter sorts first ("b" before "br"). "HREF" and
// "href" compare equal, so attribute() finds a name in any case.
bool HtmlElement::NameLess::operator()(std::u16string_view a, std::u16string_view b) const {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char16_t x = html::lowerAscii(a[i]), y = html::lowerAscii(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

std::optional<std::u16string_view> HtmlElement::attribute(std::u16string_view name) const {
  const auto it = attributes_.find(name);
  if (it == attributes_.end()) return std::nullopt;
  return it->second;
}

HtmlParser::~HtmlParser() = default;

template <typename Node>
Node* HtmlParser::make(std::u16string_view text) {
  auto node = std::make_unique<Node>(text);
  Node* result = node.get();
  nodes_.push_back(std::move(node));
  return result;
}

bool HtmlParser::parse(std::u16string_view text) {
  Cursor in{text};
  HtmlElement* current = this;

  // Reads the tag at "<", opening or closing elements.
  auto readTag = [&]() -> TagResult {
    ++in.at;
    in.skipSpace();
    if (!in.atEnd() && in.peek() == u'/') {
      ++in.at;
      // "</>" closes whatever is open.
      const std::u16string_view name = in.name();
      // A named closing tag must match the current element, while "</>" closes it whatever its
      // name. Closing at the root is malformed.
      if (!name.empty() && !html::equalsIgnoringCase(name, current->name)) return TagResult::Malformed;
      if (!current->parent()) return TagResult::Malformed;
      current = current->parent();
      in.skipSpace();
      if (in.atEnd()) return TagResult::EndOfText;
      if (in.peek() != u'>') return TagResult::Malformed;
      ++in.at;
      return TagResult::Done;
    }

    const std::u16string_view name = in.name();
    if (name.empty()) return TagResult::Malformed;
    auto* element = make<HtmlElement>(name);
    current->appendChild(element);
    current = element;
    // Attributes are read until "/" or ">"; each must be a name, "=", and a value, with optional
    // spaces around the "=".
    for (;;) {
      in.skipSpace();
      if (in.atEnd()) return TagResult::EndOfText;
      if (in.peek() == u'/' || in.peek() == u'>') break;
      const size_t nameStart = in.at;
      while (!in.atEnd() && !isSpace(in.peek()) && in.peek() != u'=') ++in.at;
      const std::u16string_view attributeName = text.substr(nameStart, in.at - nameStart);
      if (attributeName.empty()) return TagResult::Malformed;
      in.skipSpace();
      if (in.atEnd()) return TagResult::EndOfText;
      if (in.peek() != u'=') return TagResult::Malformed;
      ++in.at;
      in.skipSpace();
      std::u16string_view value;
      if (!in.atEnd() && (in.peek() == u'"' || in.peek() == u'\'')) {
        // The closing quote is searched for in the whole rest of the text, so a quoted value may
        // hold ">" or line breaks.
        const size_t close = text.find(in.peek(), in.at + 1);
        if (close == std::u16string_view::npos) return TagResult::Malformed;
        value = text.substr(in.at + 1, close - in.at - 1);
        in.at = close + 1;
      } else {
        // Unquoted: up to white space, "/>" or the end.
        const size_t valueStart = in.at;
        while (!in.atEnd() && !isSpace(in.peek()) &&
               !(in.peek() == u'/' && in.at + 1 < text.size() && text[in.at + 1] == u'>'))
          ++in.at;
        value = text.substr(valueStart, in.at - valueStart);
      }
      element->addAttribute(attributeName, value);
    }
    // After the loop the cursor is at "/" or ">". Self-closing tags, br and tab put current back
    // to the parent, so they never take later content.
    const bool selfClosing = in.peek() == u'/';
    if (selfClosing) {
      ++in.at;
      in.skipSpace();
      if (in.atEnd()) return TagResult::EndOfText;
    }
    if (in.peek() != u'>') return TagResult::Malformed;
    ++in.at;
    // Line breaks and tabs have no content and need no closing tag.
    if (selfClosing || html::equalsIgnoringCase(name, u"br") || html::equalsIgnoringCase(name, u"tab"))
      current = element->parent();
    return TagResult::Done;
  };

  while (!in.atEnd()) {
    if (in.peek() != u'<') {
      // find() gives npos when no "<" follows; min clamps it to the text size, so the last text
      // runs to the end.
      const size_t end = std::min(text.find(u'<', in.at), text.size());
      current->appendChild(make<HtmlTextNode>(text.substr(in.at, end - in.at)));
      in.at = end;
      continue;
    }
    const size_t tagStart = in.at;
    // before and nodesBefore record the state that a malformed tag has to be rolled back to.
    HtmlElement* const before = current;
    const size_t nodesBefore = nodes_.size();
    const TagResult result = readTag();
    // When the text ends inside a tag, the parse still succeeds, and any element the tag opened
    // stays open with the attributes read so far.
    if (result == TagResult::EndOfText) break;
    if (result == TagResult::Malformed) {
      // Back to the state before the tag: the element it opened goes.
      if (nodes_.size() > nodesBefore) {
        before->removeLastChild();
        nodes_.pop_back();
      }
      errorOffset_ = tagStart;
      open_ = before;
      return false;
    }
  }
  errorOffset_ = text.size();
  open_ = current;
  return true;
}

}  // namespace orvex
