// The text of a number constant in ActionScript source.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex {

struct NumberText {
  char16_t text[32];
  int32_t length = 0;
  std::u16string_view view() const { return {text, static_cast<size_t>(length)}; }
};

// The form "%.11g" gives (0.1, 0.5, 24, -7, 1e+20) when that reads back as
// exactly `value`; otherwise the shortest "%.Ng" with N from 12 to 17 that
// does, so that no constant changes its value on the way through source
// (1/3 is 0.3333333333333333, 2^53 - 1 is 9007199254740991). Not-a-number
// is "NaN", the infinities "Infinity" and "-Infinity".
NumberText numberText(double value);

}  // namespace orvex
