/*
 * Turns XML bytes into a tree of plain XmlNode values that owns all its strings, because the
 * libxml2 document is freed once convert has copied it. Lookups scan a node's vectors in order and
 * return a pointer to the first match, which stays valid only while that node is neither moved nor
 * changed. Without libxml2, parsing always yields nothing.
 */
#include "tests/support/xml_tree.h"

#ifdef TESSAPORT_HAVE_LIBXML2
#include <libxml/parser.h>
#include <libxml/tree.h>
#endif

namespace orvex::test {

const std::string* XmlNode::attribute(const std::string& key) const {
  for (const auto& [name, value] : attributes)
    if (name == key) return &value;
  return nullptr;
}

std::vector<std::string> XmlNode::attributeNames() const {
  std::vector<std::string> names;
  for (const auto& entry : attributes) names.push_back(entry.first);
  return names;
}

std::vector<std::string> XmlNode::childNames() const {
  std::vector<std::string> names;
  for (const XmlNode& node : children) names.push_back(node.name);
  return names;
}

const XmlNode* XmlNode::child(const std::string& name) const {
  for (const XmlNode& node : children)
    if (node.name == name) return &node;
  return nullptr;
}

// Depth-first and preorder: an element is visited before its descendants, and siblings in document
// order.
void XmlNode::forEach(const std::string& element, const std::function<void(const XmlNode&)>& visit) const {
  if (name == element) visit(*this);
  for (const XmlNode& node : children) node.forEach(element, visit);
}

#ifdef TESSAPORT_HAVE_LIBXML2
namespace {

// libxml2 gives null for absent names or contents, and those become empty strings.
std::string text(const xmlChar* value) { return value ? reinterpret_cast<const char*>(value) : ""; }

XmlNode convert(xmlNodePtr element) {
  XmlNode node;
  node.name = text(element->name);
  for (xmlAttrPtr a = element->properties; a; a = a->next) {
    // The attribute's child nodes are joined into one string with entities substituted; the caller
    // owns it, so it is freed right after copying.
    xmlChar* value = xmlNodeListGetString(element->doc, a->children, 1);
    node.attributes.emplace_back(text(a->name), text(value));
    xmlFree(value);
  }
  for (xmlNodePtr c = element->children; c; c = c->next) {
    // Comments and other node kinds are skipped, and text on both sides of a child element is
    // concatenated into one string.
    if (c->type == XML_ELEMENT_NODE)
      node.children.push_back(convert(c));
    else if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
      node.text += text(c->content);
  }
  return node;
}

}  // namespace

bool haveXmlParser() { return true; }

std::optional<XmlNode> parseXml(const std::string& bytes) {
  xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  if (!doc) return std::nullopt;
  std::optional<XmlNode> root;
  // A document without a root element yields nothing as well.
  if (xmlNodePtr element = xmlDocGetRootElement(doc)) root = convert(element);
  xmlFreeDoc(doc);
  return root;
}
#else
bool haveXmlParser() { return false; }
std::optional<XmlNode> parseXml(const std::string&) { return std::nullopt; }
#endif

}  // namespace orvex::test
