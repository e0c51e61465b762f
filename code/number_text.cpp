#include "code/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace orvex {

namespace {

NumberText fromAscii(const char* begin, const char* end) {
  NumberText result;
  for (const char* p = begin; p != end && result.length < 31; ++p) result.text[result.length++] = static_cast<char16_t>(*p);
  return result;
}

NumberText fromAscii(std::string_view text) { return fromAscii(text.data(), text.data() + text.size()); }

}  // namespace

NumberText numberText(double value) {
  if (std::isnan(value)) return fromAscii("NaN");
  if (std::isinf(value)) return fromAscii(value < 0 ? "-Infinity" : "Infinity");
  // std::to_chars and std::from_chars do not depend on the locale, as
  // printf and strtod do.
  char buffer[40];
  std::to_chars_result written{};
  for (int precision = 11; precision <= 17; ++precision) {
    written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    if (written.ec != std::errc()) break;
    double back = 0;
    const auto read = std::from_chars(buffer, written.ptr, back);
    if (read.ec == std::errc() && back == value) return fromAscii(buffer, written.ptr);
  }
  // Not reached: seventeen significant digits always read back.
  written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return fromAscii(buffer, written.ec == std::errc() ? written.ptr : buffer);
}

}  // namespace orvex
