// One argument of printf-style formatting, captured by value or by view.
// Formatting is type-safe: every argument carries its own kind, so "%s"
// with a number or "%d" with a text still produces defined output.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvex {

class String;

class FormatArg {
 public:
  enum class Kind { Signed, Unsigned, Double, Text16, Text8 };

  template <std::signed_integral T>
  FormatArg(T v) : kind_(Kind::Signed), i_(v) {}
  template <std::unsigned_integral T>
  FormatArg(T v) : kind_(Kind::Unsigned), u_(v) {}
  FormatArg(char16_t c) : kind_(Kind::Unsigned), u_(c) {}
  FormatArg(char c) : kind_(Kind::Signed), i_(c) {}
  FormatArg(bool b) : kind_(Kind::Signed), i_(b ? 1 : 0) {}
  FormatArg(double v) : kind_(Kind::Double), d_(v) {}
  FormatArg(float v) : kind_(Kind::Double), d_(v) {}
  FormatArg(const char16_t* text) : kind_(Kind::Text16), t16_(text ? text : u"") {}
  FormatArg(std::u16string_view text) : kind_(Kind::Text16), t16_(text) {}
  FormatArg(const std::u16string& text) : kind_(Kind::Text16), t16_(text) {}
  FormatArg(const char* text) : kind_(Kind::Text8), t8_(text ? text : "") {}
  FormatArg(std::string_view text) : kind_(Kind::Text8), t8_(text) {}
  FormatArg(const std::string& text) : kind_(Kind::Text8), t8_(text) {}
  FormatArg(const String& text);

  Kind kind() const { return kind_; }
  int64_t asSigned() const;
  uint64_t asUnsigned() const;
  double asDouble() const;
  bool isText() const { return kind_ == Kind::Text16 || kind_ == Kind::Text8; }
  std::u16string_view text16() const { return t16_; }
  std::string_view text8() const { return t8_; }

 private:
  Kind kind_;
  union {
    int64_t i_;
    uint64_t u_;
    double d_;
  };
  std::u16string_view t16_;
  std::string_view t8_;
};

}  // namespace orvex
