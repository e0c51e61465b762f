// The writer of XFL DOM elements: the library sections of DOMDocument.xml
// and the files they refer to, and timelines.
#pragma once

#include "model/string.h"
#include "model/timeline.h"
#include "xfl/xml_writer.h"

namespace orvex {

class XflWriter;

class XflDOMWriter : public XmlWriter {
 public:
  // Writes XML to `target`; library files go through `project`.
  XflDOMWriter(OutputStream& target, XflWriter& project);

  // The "media", "symbols" and "fonts" sections with their files.
  bool writeLibrarySections();
  // A "DOMTimeline" named `name`.
  bool writeTimeline(const Timeline& timeline, const String& name);

 private:
  XflWriter& project_;
};

}  // namespace orvex
