#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/system_error.h"
#include "tests/support/temp_dir.h"
#include "xfl/file_output_stream.h"

namespace orvex {
namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FileOutputStream, CreatesTruncatesAndKeepsTheSystemError) {
  test::TempDir dir;
  const auto path = dir / "out.xml";
  {
    FileOutputStream out;
    ASSERT_TRUE(out.open(path));
    EXPECT_TRUE(out.write("hello world", 11));
    EXPECT_TRUE(out.write("", 0));
  }
  EXPECT_EQ(readFile(path), "hello world");
  {
    FileOutputStream out;
    ASSERT_TRUE(out.open(path));  // an existing file starts again empty
    EXPECT_TRUE(out.write("bye", 3));
    // A failed open keeps the file that is open and records the error.
    EXPECT_FALSE(out.open(dir / "missing" / "x.xml"));
    EXPECT_NE(out.errorCode(), kNoError);
    EXPECT_FALSE(isOwnErrorCode(out.errorCode()));  // the system's code
    EXPECT_TRUE(out.write("!", 1));
  }
  EXPECT_EQ(readFile(path), "bye!");

  FileOutputStream closed;
  EXPECT_FALSE(closed.write("x", 1));
  EXPECT_NE(closed.errorCode(), kNoError);
}

}  // namespace
}  // namespace orvex
