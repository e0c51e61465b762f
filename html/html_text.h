// The small parsers of the HTML text of edit texts, over slices of UTF-16
// text: character references, attribute values, and names compared
// without regard to ASCII case.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/string.h"
#include "model/primitives.h"

namespace orvex::html {

// Replaces the character references of `text`: "&#" decimal ";", "&#x"
// hexadecimal ";" and the names nbsp (a plain space), quot, amp, lt, gt and
// apos, ignoring case. A reference runs from "&" to the next ";" or the end
// of the text; one that gives no character (or the code 0) is left as it
// stands, up to and with its ";".
String decodeEntities(std::u16string_view text);
// The same for an attribute that may be absent, which gives `absent`.
String decodeEntities(std::optional<std::u16string_view> text, const String& absent);

// Attribute values: nullopt for an empty text or one with anything left
// over.
// [+|-]digits; values beyond 10^15 are taken as 10^15.
std::optional<int64_t> parseInteger(std::u16string_view text);
// [+|-]digits[.digits]
std::optional<double> parseDecimal(std::u16string_view text);
// true / 1, false / 0, ignoring case.
std::optional<bool> parseBoolean(std::u16string_view text);
// "#" and hexadecimal digits, RRGGBB in the low 24 bits; opaque. A "#"
// alone is black.
std::optional<Color> parseColor(std::u16string_view text);

// ASCII letters compared without regard to case.
inline char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace orvex::html
