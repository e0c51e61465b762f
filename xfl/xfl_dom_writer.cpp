/*
 * Sets up the DOM writer over an XML writer for the target and gives library items file names that
 * stay distinct within one writer.
 */
#include "xfl/xfl_dom_writer.h"

#include "base/safe_file_name.h"
#include "xfl/xfl_writer.h"

namespace orvex {

XflDOMWriter::XflDOMWriter(OutputStream& target, XflWriter& project)
    : XflDOMWriter(target, project, project.document()) {}

XflDOMWriter::XflDOMWriter(OutputStream& target, XflWriter& project, const Document& document)
    : XmlWriter(target), project_(project), document_(document) {}

XflDOMWriter::~XflDOMWriter() = default;

std::u16string XflDOMWriter::uniqueFileName(const String& name) {
  const std::u16string base = safeFileName(name.view());
  // Upper-cases ASCII letters only, so names differing just in ASCII case collide.
  auto key = [](std::u16string text) {
    for (char16_t& c : text)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    return text;
  };
  if (usedFileNames_.insert(key(base)).second) return base;
  // Taken: the first free "<name>_<n>", counting on from where the last
  // search for this name stopped.
  int& n = nextSuffix_.try_emplace(key(base), 2).first->second;
  for (;; ++n) {
    std::u16string fileName = base + u"_" + String::format(u"%d", n).toStdString();
    if (usedFileNames_.insert(key(fileName)).second) return fileName;
  }
}

}  // namespace orvex
