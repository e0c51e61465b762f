/*
 * Checks that safeFileName turns names from movies into one file name. Separators, reserved
 * characters, trailing dots and spaces, and dot-only or empty names become underscores, and device
 * names get a trailing underscore.
 */
#include "base/safe_file_name.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(SafeFileName, NamesFromMoviesStayInTheirFolder) {
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"Main", u"Main"},
      {u"\u00c9l\u00e8ve", u"\u00c9l\u00e8ve"},  // any letters are fine
      {u"..", u"__"},
      {u".", u"_"},
      {u"", u"_"},
      {u"a/b\\c", u"a_b_c"},
      {u"x:y*z?\"<>|", u"x_y_z_____"},
      {u"tab\there", u"tab_here"},
      {u"trailing. ", u"trailing__"},
      {u".hidden", u".hidden"},
      {u"CON", u"CON_"},
      {u"con.as", u"con.as_"},
      {u"Lpt9", u"Lpt9_"},
      {u"COM0", u"COM0"},
      {u"CONSOLE", u"CONSOLE"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(safeFileName(in), want);
  // Long names are cut, so 500 letters come back as 120.
  EXPECT_EQ(safeFileName(std::u16string(500, u'a')).size(), 120u);
}

}  // namespace
}  // namespace orvex
