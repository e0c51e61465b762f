/*
 * Decodes character references and reads the attribute values of edit-text markup: integers,
 * decimals, booleans and "#" colours. decodeEntities scans for "&", takes everything up to the
 * next ";" as a reference, and replaces it when referenceCode finds a code; codes past 0xFFFF
 * become surrogate pairs. The numeric parsers share takeSign and takeDigits, which consume from a
 * view in place. Each parser returns nullopt when anything is left over.
 */
#include "html/html_text.h"

#include <algorithm>

namespace orvex::html {
namespace {

// Zero also means "no code", so "&#0;" is left as written.
constexpr uint32_t kNoCode = 0;
constexpr uint32_t kLastCode = 0x10FFFF;

int hexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The digits of `digits` in `base` (10 or 16) as a character code; kNoCode
// when a character is no digit, there are none, or the value is past the
// last code.
uint32_t numberCode(std::u16string_view digits, uint32_t base) {
  if (digits.empty()) return kNoCode;
  uint32_t value = 0;
  for (char16_t c : digits) {
    const int d = base == 16 ? hexValue(c) : (c >= u'0' && c <= u'9' ? c - u'0' : -1);
    if (d < 0) return kNoCode;
    value = value * base + static_cast<uint32_t>(d);
    // Checking after each digit keeps value below 0x110000 before the next multiply, so even base
    // 16 cannot overflow 32 bits.
    if (value > kLastCode) return kNoCode;
  }
  return value;
}

// The code that the reference between "&" and ";" stands for.
uint32_t referenceCode(std::u16string_view ref) {
  // The hex form needs a digit after the "x": "&#x;" falls through to the decimal branch and fails
  // on "x".
  if (ref.size() > 2 && ref[0] == u'#' && (ref[1] == u'x' || ref[1] == u'X')) return numberCode(ref.substr(2), 16);
  if (ref.size() > 1 && ref[0] == u'#') return numberCode(ref.substr(1), 10);
  static constexpr struct {
    std::u16string_view name;
    char16_t code;
  } kNames[] = {{u"nbsp", u' '}, {u"quot", u'"'}, {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"apos", u'\''}};
  for (const auto& entry : kNames)
    if (equalsIgnoringCase(ref, entry.name)) return entry.code;
  return kNoCode;
}

void appendCode(String& out, uint32_t code) {
  if (code < 0x10000) {
    out.append(static_cast<char16_t>(code));
  } else {
    // Worked example: 0x1F600 less 0x10000 is 0xF600, which gives the units 0xD83D and 0xDE00.
    code -= 0x10000;
    out.append(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.append(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
  }
}

// Skips an optional sign; true for a minus.
bool takeSign(std::u16string_view& text) {
  if (text.empty() || (text[0] != u'+' && text[0] != u'-')) return false;
  const bool negative = text[0] == u'-';
  text.remove_prefix(1);
  return negative;
}

// Takes the leading decimal digits; how many there were.
size_t takeDigits(std::u16string_view& text, double& value) {
  size_t n = 0;
  while (n < text.size() && text[n] >= u'0' && text[n] <= u'9') value = value * 10 + (text[n++] - u'0');
  text.remove_prefix(n);
  return n;
}

}  // namespace

bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

String decodeEntities(std::u16string_view text) {
  size_t amp = text.find(u'&');
  // With no "&", the text is copied as it is, without the scan.
  if (amp == std::u16string_view::npos) return String(text);
  String out;
  size_t at = 0;
  while (amp != std::u16string_view::npos) {
    out.append(text.substr(at, amp - at));
    const size_t semicolon = text.find(u';', amp + 1);
    // With no ";" after it, the reference runs to the end of the text, so "a&amp" decodes to "a&".
    const size_t end = semicolon == std::u16string_view::npos ? text.size() : semicolon;
    const size_t next = semicolon == std::u16string_view::npos ? text.size() : semicolon + 1;
    const uint32_t code = referenceCode(text.substr(amp + 1, end - amp - 1));
    // An unknown reference is kept with its "&" and ";", so "&foo;" stays "&foo;".
    if (code != kNoCode)
      appendCode(out, code);
    else
      out.append(text.substr(amp, next - amp));
    at = next;
    amp = text.find(u'&', at);
  }
  out.append(text.substr(at));
  return out;
}

String decodeEntities(std::optional<std::u16string_view> text, const String& absent) {
  return text ? decodeEntities(*text) : absent;
}

std::optional<int64_t> parseInteger(std::u16string_view text) {
  const bool negative = takeSign(text);
  double value = 0;
  if (takeDigits(text, value) == 0 || !text.empty()) return std::nullopt;
  // The cap keeps the value inside the range of int64_t for the cast.
  value = std::min(value, 1e15);
  return static_cast<int64_t>(negative ? -value : value);
}

std::optional<double> parseDecimal(std::u16string_view text) {
  const bool negative = takeSign(text);
  double value = 0;
  size_t digits = takeDigits(text, value);
  if (!text.empty() && text[0] == u'.') {
    text.remove_prefix(1);
    double place = 0.1;
    // Fraction digits count as digits, so ".5" gives 0.5 and "5." gives 5, while a lone "." or
    // "1.5x" fails.
    for (; !text.empty() && text[0] >= u'0' && text[0] <= u'9'; text.remove_prefix(1), ++digits) {
      value += (text[0] - u'0') * place;
      place /= 10;
    }
  }
  if (digits == 0 || !text.empty()) return std::nullopt;
  return negative ? -value : value;
}

std::optional<bool> parseBoolean(std::u16string_view text) {
  if (text == u"1" || equalsIgnoringCase(text, u"true")) return true;
  if (text == u"0" || equalsIgnoringCase(text, u"false")) return false;
  return std::nullopt;
}

std::optional<Color> parseColor(std::u16string_view text) {
  // Any number of hex digits is read, and the low 24 bits are used: "#ff8000" gives 255, 128, 0
  // with alpha 255, and a lone "#" gives black.
  if (text.empty() || text[0] != u'#') return std::nullopt;
  uint32_t value = 0;
  for (char16_t c : text.substr(1)) {
    const int d = hexValue(c);
    if (d < 0) return std::nullopt;
    value = value << 4 | static_cast<uint32_t>(d);
  }
  return Color{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value), 255};
}

}  // namespace orvex::html
