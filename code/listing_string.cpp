/*
 * Writes a string as a double-quoted, escaped literal for byte-code listings, so that no character
 * in it can break the listing's line.
 */
#include "code/listing_string.h"

#include <string_view>

namespace orvex {

using namespace std::string_view_literals;

void appendListingString(String& out, const String& text, bool spellDelete) {
  out.append(u'"');
  for (char16_t c : text.view()) {
    switch (c) {
      case u'"': out.append(u"\\\""sv); break;
      case u'\\': out.append(u"\\\\"sv); break;
      case u'\n': out.append(u"\\n"sv); break;
      case u'\r': out.append(u"\\r"sv); break;
      case u'\t': out.append(u"\\t"sv); break;
      default:
        if (c < 0x20 || (spellDelete && c == 0x7F) || c == 0x2028 || c == 0x2029)
          out.appendFormat(u"\\u%04X", static_cast<uint32_t>(c));
        else
          out.append(c);
    }
  }
  out.append(u'"');
}

}  // namespace orvex
