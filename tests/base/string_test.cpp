/*
 * Checks the shared-block String: copy-on-change, growth, in-place writing, printf-style
 * formatting, and the text looked up from string table ids and error codes.
 */
#include "base/string.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "model/error_text.h"
#include "resources/string_ids.h"
#include "resources/string_table.h"

namespace orvex {
namespace {

// Copies point at one block, and a change to either copy first gives it its own block, so the
// other copy keeps its text.
TEST(String, CopiesShareTheBlockUntilOneChanges) {
  String a(u"hello");
  String b = a;
  EXPECT_TRUE(a.sharesStorageWith(b));
  b.append(u'!');
  EXPECT_FALSE(a.sharesStorageWith(b));
  EXPECT_EQ(a, u"hello");
  EXPECT_EQ(b, u"hello!");

  String c = a;
  c.removeFirst(2);
  EXPECT_EQ(a, u"hello");
  EXPECT_EQ(c, u"llo");
}

TEST(String, SelfAssignmentAndEmptyAssignment) {
  String a(u"text");
  const String& alias = a;
  a = alias;
  EXPECT_EQ(a, u"text");
  a = String();
  EXPECT_TRUE(a.empty());
  // Every empty String shares one block, which still ends in a null character.
  EXPECT_TRUE(a.sharesStorageWith(String()));  // the one empty block
  EXPECT_EQ(a.c_str()[0], u'\0');
}

// Capacity changes fewer than 40 times over 100000 appends, so growth must be by a factor and not
// by a fixed step.
TEST(String, AppendingOneAtATimeGrowsGeometrically) {
  String s;
  int reallocations = 0;
  int32_t capacity = s.capacity();
  for (int i = 0; i < 100000; ++i) {
    s.append(static_cast<char16_t>(u'a' + i % 26));
    if (s.capacity() != capacity) ++reallocations, capacity = s.capacity();
  }
  EXPECT_EQ(s.length(), 100000);
  EXPECT_EQ(s[0], u'a');
  EXPECT_EQ(s[99999], static_cast<char16_t>(u'a' + 99999 % 26));
  EXPECT_EQ(s.c_str()[100000], u'\0');
  EXPECT_LT(reallocations, 40);
}

// Appending a view or pointer into the string itself must still read the old text, even if
// appending moves the block.
TEST(String, AppendingItsOwnTextIsSafe) {
  String s(u"abc");
  s.append(s.view());
  s.append(s.data() + 1, 2);
  EXPECT_EQ(s, u"abcabcbc");
}

TEST(String, MakeWritableAndSetLength) {
  String s(u"abcdef");
  String shared = s;
  char16_t* text = s.makeWritable(3, true);
  EXPECT_EQ(s.capacity(), 3);  // a shared block is replaced by one of exactly the needed size
  text[2] = u'X';
  s.setLength(3);
  EXPECT_EQ(s, u"abX");
  EXPECT_EQ(shared, u"abcdef");

  text = s.makeWritable(10, false);
  text[0] = u'z';
  text[1] = 0;
  // A negative length measures up to the first null, so "z" followed by 0 gives length 1.
  s.setLength(-1);
  EXPECT_EQ(s, u"z");
  // With a capacity of 10 from makeWritable(10, false), asking for 50 gives length 10.
  s.setLength(50);  // clamped to the capacity
  EXPECT_EQ(s.length(), 10);
}

TEST(String, RemoveFirstClampsAndEquals) {
  String s(u"abc");
  s.removeFirst(5);
  EXPECT_TRUE(s.empty());
  EXPECT_TRUE(String(u"abc").equals(u"abc"));
  EXPECT_FALSE(String(u"abc").equals(u"ab"));
  EXPECT_FALSE(String(u"ab").equals(u"abc"));
  // A null pointer compares equal to the empty string.
  EXPECT_TRUE(String().equals(nullptr));
}

// Arguments of the wrong kind are converted rather than rejected, and -7 printed with %u gives
// 4294967296 - 7 = 4294967289.
TEST(StringFormat, PrintfConversions) {
  const String name(u"movie");
  const std::pair<String, std::u16string_view> cases[] = {
      {String::format(u"Symbol %05d", 12), u"Symbol 00012"},
      {String::format(u"%d|%i|%u", -7, -7, -7), u"-7|-7|4294967289"},
      {String::format(u"0x%08x", -1), u"0xffffffff"},
      {String::format(u"%X", 255u), u"FF"},
      {String::format(u"%s-%s", name, "utf8 \xc3\xa9"), u"movie-utf8 \u00e9"},
      {String::format(u"[%8s][%-6s]", name, u"movie"), u"[   movie][movie ]"},
      {String::format(u"%.2s", name), u"mo"},
      {String::format(u"%c%c", u'A', 'Z'), u"AZ"},
      {String::format(u"100%%"), u"100%"},
      {String::format(u"%.3f %g %e", 0.5, 0.25, 1000.0), u"0.500 0.25 1.000000e+03"},
      {String::format(u"%lld", -9000000000LL), u"-9000000000"},
      {String::format(u"%s", 42), u"42"},          // a number given for %s
      {String::format(u"%d", name), u"movie"},     // a text given for %d
      {String::format(u"%d %d", 1), u"1 "},        // a missing argument prints nothing
      {String::format(u"end%"), u"end"},           // a lone % at the end
      {String::format(u"%*d", 4, 7), u"   7"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got.view(), want);
}

// The format may be a view of the string being appended to.
TEST(StringFormat, FormatsItsOwnTextAsFormat) {
  String s(u"%d");
  s.appendFormat(s.view(), 5);
  EXPECT_EQ(s, u"%d5");
}

TEST(StringTable, EntriesByNumber) {
  EXPECT_EQ(String::formatEntry(ids::kSymbolName, 12), u"Symbol 00012");
  EXPECT_EQ(String::formatEntry(ids::kLayerName, 3), u"Layer 3");
  EXPECT_EQ(String::formatEntry(ids::kSceneName, 1), u"Scene 1");
  EXPECT_EQ(String::formatEntry(ids::kSaving, u"/out/a.xml"), u"Saving /out/a.xml");
  // Unknown ids give an empty string rather than failing.
  EXPECT_TRUE(String::load(9999).empty());
  EXPECT_TRUE(stringTableEntry(0).empty());
}

TEST(ErrorText, OwnSystemAndUnknownCodes) {
  EXPECT_EQ(errorText(kErrorReadData), u"Failed to read data.");
  EXPECT_EQ(errorText(kErrorBadFormat), u"Bad swf file format.");
  EXPECT_EQ(errorText(kErrorOutOfLimit), u"Read out of limit.");
  EXPECT_FALSE(errorText(kErrorCancelled).empty());
  EXPECT_TRUE(errorText(kNoError).empty());
  // A code with no entry is printed in lowercase hex inside the generic message.
  EXPECT_EQ(errorText(0xE0001234), u"An unexpected error occurred with code 0xe0001234.");
  EXPECT_FALSE(errorText(2).empty());  // a system code has the system's text
}

}  // namespace
}  // namespace orvex
