/*
 * Tests that Utf8OutputStream turns UTF-16 text into UTF-8 for a target stream. Short text waits
 * in a buffer until a flush, or until longer text forces it out. Long text then goes straight to
 * the target after the buffered part. A surrogate pair split across writes is joined, and lone
 * surrogates become U+FFFD. A RecordingStream target keeps each write, so the tests can check the
 * order and the chunking, and it can be built to fail.
 */
#include <gtest/gtest.h>

#include "tests/xfl/recording_stream.h"
#include "xfl/utf8_output_stream.h"

namespace orvex {
namespace {

TEST(Utf8OutputStream, BuffersAndSendsLongTextDirectlyInOrder) {
  test::RecordingStream target;
  Utf8OutputStream out(target);
  // Ten units fit in the buffer, so nothing reaches the target yet.
  EXPECT_TRUE(out.write(std::u16string(10, u'a')));
  EXPECT_TRUE(target.writes.empty());
  // 5000 units do not fit: the ten buffered bytes go out first as their own write, then the long
  // text as a second write.
  EXPECT_TRUE(out.write(std::u16string(5000, u'b')));
  ASSERT_EQ(target.writes.size(), 2u);
  EXPECT_EQ(target.writes[0], std::string(10, 'a'));
  EXPECT_EQ(target.writes[1], std::string(5000, 'b'));
  EXPECT_TRUE(out.write(u"z", -1));
  EXPECT_EQ(target.writes.size(), 2u);
  EXPECT_TRUE(out.flush());
  EXPECT_EQ(target.writes.back(), "z");
  // A flush with nothing buffered adds no write, so the count stays at three.
  EXPECT_TRUE(out.flush());
  EXPECT_EQ(target.writes.size(), 3u);
}

TEST(Utf8OutputStream, EncodesAndReplacesLoneSurrogates) {
  test::RecordingStream target;
  Utf8OutputStream out(target);
  // é encodes to two bytes, € to three, and the pair for U+1F600 to four.
  out.write(u"\u00e9\u20ac\U0001F600");
  // The lone high surrogate before 'x' and the lone low one after it each become EF BF BD.
  out.write(std::u16string_view(u"\xD800x\xDC00", 3));
  out.flush();
  EXPECT_EQ(target.all(), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBDx\xEF\xBF\xBD");
}

TEST(Utf8OutputStream, JoinsAPairSplitByAFullBuffer) {
  test::RecordingStream target;
  Utf8OutputStream out(target);
  out.write(std::u16string(Utf8OutputStream::kBufferUnits - 1, u'a'));
  out.write(std::u16string_view(u"\xD83D", 1));  // fills the buffer exactly
  out.write(std::u16string_view(u"\xDE00", 1));  // sends it; the high half waits
  out.write(std::u16string(Utf8OutputStream::kBufferUnits + 5, u'b'));  // sent directly, after the pair
  out.write(std::u16string_view(u"\xD83D", 1));
  out.flush();  // a high surrogate left at the end becomes U+FFFD
  EXPECT_EQ(target.all(), std::string(Utf8OutputStream::kBufferUnits - 1, 'a') + "\xF0\x9F\x98\x80" +
                              std::string(Utf8OutputStream::kBufferUnits + 5, 'b') + "\xEF\xBF\xBD");
}

TEST(Utf8OutputStream, LargeTextGoesOutWhole) {
  test::RecordingStream target;
  Utf8OutputStream out(target);
  const std::u16string text(20000, u'\u20ac');  // three bytes each
  EXPECT_TRUE(out.write(text));
  std::string expected;
  // 20000 three-byte characters make 60000 bytes, far more than one buffer, and all of them must
  // arrive in order.
  for (int i = 0; i < 20000; ++i) expected += "\xE2\x82\xAC";
  EXPECT_EQ(target.all(), expected);
}

TEST(Utf8OutputStream, AFailingTargetFailsTheStream) {
  // The target is built to fail, with code 28.
  test::RecordingStream target(3, 28);
  Utf8OutputStream out(target);
  // Six units fit in the buffer, so this write succeeds before the target is touched.
  EXPECT_TRUE(out.write(u"abcdef"));
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(out.errorCode(), 28u);
  // Once the target has failed, later writes fail too.
  EXPECT_FALSE(out.write(std::u16string(5000, u'x')));
}

}  // namespace
}  // namespace orvex
