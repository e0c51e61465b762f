// The HTML of edit texts as a tree of elements and text nodes. Names,
// attribute values and texts are slices of the source text, which must
// outlive the tree; texts are not yet decoded (html_text.h).
//
// The parser is the tree's root element. It owns every node in one flat
// list, so that a deeply nested text is freed without recursion.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace orvex {

class HtmlElement;

class HtmlNode {
 public:
  enum Type : int32_t { kText = 0, kElement = 1 };

  virtual ~HtmlNode() = default;
  HtmlNode(const HtmlNode&) = delete;
  HtmlNode& operator=(const HtmlNode&) = delete;

  Type type() const { return type_; }
  HtmlNode* nextSibling() const { return next_; }
  HtmlNode* previousSibling() const { return previous_; }
  HtmlElement* parent() const { return parent_; }

 protected:
  explicit HtmlNode(Type type) : type_(type) {}

 private:
  friend class HtmlElement;
  Type type_;
  HtmlNode* next_ = nullptr;
  HtmlNode* previous_ = nullptr;
  HtmlElement* parent_ = nullptr;
};

class HtmlTextNode : public HtmlNode {
 public:
  explicit HtmlTextNode(std::u16string_view text) : HtmlNode(kText), text(text) {}

  std::u16string_view text;  // as in the source, references not decoded
};

class HtmlElement : public HtmlNode {
 public:
  explicit HtmlElement(std::u16string_view name) : HtmlNode(kElement), name(name) {}

  HtmlNode* firstChild() const { return first_; }
  HtmlNode* lastChild() const { return last_; }
  void appendChild(HtmlNode* child);
  // Unlinks the last child.
  void removeLastChild();

  // A name already present keeps its first value.
  void addAttribute(std::u16string_view name, std::u16string_view value) { attributes_.emplace(name, value); }
  // The value of an attribute, its name compared without regard to case;
  // nullopt when the element has none by that name.
  std::optional<std::u16string_view> attribute(std::u16string_view name) const;

  std::u16string_view name;

 private:
  // Orders names by their lower-case ASCII letters.
  struct NameLess {
    bool operator()(std::u16string_view a, std::u16string_view b) const;
  };
  HtmlNode* first_ = nullptr;
  HtmlNode* last_ = nullptr;
  std::map<std::u16string_view, std::u16string_view, NameLess> attributes_;
};

class HtmlParser : public HtmlElement {
 public:
  HtmlParser() : HtmlElement(std::u16string_view()) {}
  ~HtmlParser() override;

  // Builds the tree of `text` under this root. False on malformed markup
  // (a closing tag that closes nothing or names another element, a tag
  // name that does not start with a letter, an attribute without a name or
  // "=", an unterminated quoted value, a missing ">"): the tree then holds
  // everything before the tag where parsing stopped (errorOffset()), under
  // the element that was open there (openElement()). The end of the text
  // ends the parse, even inside a tag or with elements still open.
  bool parse(std::u16string_view text);

  size_t errorOffset() const { return errorOffset_; }
  HtmlElement* openElement() const { return open_; }

 private:
  template <typename Node>
  Node* make(std::u16string_view text);

  std::vector<std::unique_ptr<HtmlNode>> nodes_;  // every node but the root, in creation order
  size_t errorOffset_ = 0;
  HtmlElement* open_ = this;
};

}  // namespace orvex
