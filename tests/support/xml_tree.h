// XML documents as plain trees, for comparing written files with others
// element by element. Parsed by libxml2; builds without it (the Windows
// cross build) parse nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvex::test {

struct XmlNode {
  std::string name;  // without namespace prefix
  std::vector<std::pair<std::string, std::string>> attributes;  // in document order
  std::vector<XmlNode> children;  // elements only
  std::string text;               // the text directly inside

  // The value of attribute `key`, or null.
  const std::string* attribute(const std::string& key) const;
  // The names of the attributes, in order.
  std::vector<std::string> attributeNames() const;
  // The names of the child elements, in order.
  std::vector<std::string> childNames() const;
  // The first child named `child`, or null.
  const XmlNode* child(const std::string& child) const;
  // Calls `visit` for this element and every element below named `element`.
  void forEach(const std::string& element, const std::function<void(const XmlNode&)>& visit) const;
};

// The document element of `bytes`, or nothing when it is not well-formed
// XML or there is no parser.
std::optional<XmlNode> parseXml(const std::string& bytes);

// Whether parseXml can parse at all in this build.
bool haveXmlParser();

}  // namespace orvex::test
