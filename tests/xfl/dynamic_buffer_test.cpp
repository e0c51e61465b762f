/*
 * Checks that a DynamicBuffer keeps every appended byte while growing past a capacity of 4,
 * zero-fills when resized larger, truncates when resized smaller, is left empty after being moved
 * from, and still accepts appends when created with no capacity.
 */
#include <gtest/gtest.h>

#include "xfl/dynamic_buffer.h"

namespace orvex {
namespace {

TEST(DynamicBuffer, GrowsKeepingItsContent) {
  DynamicBuffer buffer(4);
  EXPECT_EQ(buffer.capacity(), 4u);
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    const char piece[] = {char('a' + i % 26), char('0' + i % 10)};
    buffer.append(piece, 2);
    expected.append(piece, 2);
  }
  buffer.append(uint8_t('!'));
  expected += '!';
  EXPECT_EQ(buffer.view(), expected);
  EXPECT_GE(buffer.capacity(), buffer.length());

  // Growing by three must show zero bytes after the old content, not bytes left over from earlier
  // growth.
  buffer.resize(buffer.length() + 3);
  EXPECT_EQ(buffer.view().substr(expected.size()), std::string(3, '\0'));
  buffer.resize(2);
  EXPECT_EQ(buffer.view(), "a0");

  DynamicBuffer moved(std::move(buffer));
  EXPECT_EQ(moved.view(), "a0");
  EXPECT_EQ(buffer.length(), 0u);
  buffer = std::move(moved);
  EXPECT_EQ(buffer.view(), "a0");
  buffer.clear();
  EXPECT_TRUE(buffer.empty());

  DynamicBuffer empty(0);
  EXPECT_EQ(empty.view(), "");
  empty.append("xy", 2);
  EXPECT_EQ(empty.view(), "xy");
}

}  // namespace
}  // namespace orvex
