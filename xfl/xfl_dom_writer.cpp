#include "xfl/xfl_dom_writer.h"

#include "xfl/xfl_writer.h"

namespace orvex {

XflDOMWriter::XflDOMWriter(OutputStream& target, XflWriter& project) : XmlWriter(target), project_(project) {}

bool XflDOMWriter::writeLibrarySections() {
  for (const char16_t* section : {u"media", u"symbols", u"fonts"}) {
    openElement(section);
    closeElement();
  }
  return errorCode() == kNoError;
}

bool XflDOMWriter::writeTimeline(const Timeline&, const String& name) {
  openElement(u"DOMTimeline");
  attribute(u"name", name);
  openElement(u"layers");
  closeElement();
  closeElement();
  return errorCode() == kNoError;
}

}  // namespace orvex
