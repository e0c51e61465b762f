#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace orvex::platform {
namespace {

TEST(Utf8ToUtf16, WellFormedAndMalformedInput) {
  const std::pair<std::string_view, std::u16string_view> cases[] = {
      {"plain", u"plain"},
      {"\xc3\xa9\xe2\x82\xac", u"\u00e9\u20ac"},
      {"\xf0\x9f\x98\x80", u"\U0001F600"},           // four bytes: a surrogate pair
      {"a\x80z", u"a\uFFFDz"},                       // stray continuation byte
      {"\xc0\xaf", u"\uFFFD\uFFFD"},                 // overlong lead is invalid, then a stray byte
      {"\xe0\x80\xaf", u"\uFFFD"},                   // overlong three-byte form
      {"\xed\xa0\x80", u"\uFFFD"},                   // encoded surrogate
      {"\xf4\x90\x80\x80", u"\uFFFD"},               // above U+10FFFF
      {"\xe2\x82", u"\uFFFD"},                       // cut short at the end
      {"\xe2\x82z", u"\uFFFDz"},                     // cut short before ASCII
      {std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(utf8ToUtf16(in), want) << in;
}

TEST(Utf16ToUtf8, RoundTripAndLoneSurrogates) {
  EXPECT_EQ(utf16ToUtf8(u"\u00e9\u20ac\U0001F600"), "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xef\xbf\xbdx");
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xef\xbf\xbd");
}

TEST(AnsiToUtf16, Windows1252) {
  EXPECT_EQ(ansiToUtf16("caf\xe9 \x80 \x93q\x94 \x81"), u"caf\u00e9 \u20ac \u201cq\u201d \u0081");
  EXPECT_EQ(ansiToUtf16(""), u"");
}

}  // namespace
}  // namespace orvex::platform
