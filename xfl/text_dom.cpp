// Text instances ("DOMDynamicText", "DOMInputText" with their text runs).
#include "xfl/xfl_dom_writer.h"

namespace orvex {

bool XflDOMWriter::writeTextElement(const Element&, const Symbol&) {
  // Text symbols are not decoded yet, so there is nothing to write: the
  // instance is left out of the frame.
  return ok();
}

}  // namespace orvex
