/*
 * Tests the platform File wrapper and folder helpers inside a fresh temporary folder per test. The
 * tests cover writing bytes and reading them back, the codes returned when an open fails, creating
 * nested folders, and the error when one part of a path is a file. Failures are compared with
 * kNoError or with the system's own number, and systemErrorMessage is checked to give text for
 * such a number.
 */
#include "platform/file.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/system_error.h"
#include "tests/support/temp_dir.h"

namespace orvex::platform {
namespace {

TEST(File, WriteThenReadBack) {
  test::TempDir dir;
  File out;
  ASSERT_EQ(out.createForWriting(dir / "a.bin"), kNoError);
  ErrorCode error = kNoError;
  ASSERT_TRUE(out.write("hello", 5, error));
  out.close();

  File in;
  ASSERT_EQ(in.openForReading(dir / "a.bin"), kNoError);
  char buffer[16];
  EXPECT_EQ(in.read(buffer, sizeof buffer, error), 5);
  // A read at end of file returns 0 and leaves error at kNoError, which is how the end of the file
  // is told apart from a failed read.
  EXPECT_EQ(in.read(buffer, sizeof buffer, error), 0);
  EXPECT_EQ(error, kNoError);
}

TEST(File, OpenFailuresGiveSystemCodes) {
  test::TempDir dir;
  File f;
  EXPECT_EQ(f.openForReading(dir / "missing.swf"), kSystemFileNotFound);
  EXPECT_NE(f.openForReading(dir.path()), kNoError);  // a folder is not a file
  EXPECT_FALSE(f.isOpen());
  EXPECT_FALSE(systemErrorMessage(kSystemFileNotFound).empty());
}

TEST(File, CreateFoldersWithParents) {
  test::TempDir dir;
  const auto deep = dir / "a" / "b" / "c";
  EXPECT_EQ(createFolders(deep), kNoError);
  EXPECT_EQ(pathKind(deep), PathKind::Folder);
  EXPECT_EQ(createFolders(deep), kNoError);  // already there
  File f;
  ASSERT_EQ(f.createForWriting(dir / "file"), kNoError);
  EXPECT_EQ(pathKind(dir / "file"), PathKind::File);
  // This fails because one parent in the path is an ordinary file, not a folder.
  EXPECT_NE(createFolders(dir / "file" / "sub"), kNoError);
  EXPECT_EQ(pathKind(dir / "nothing"), PathKind::Missing);
}

TEST(File, CreateFoldersFailsWithTheSystemCode) {
  test::TempDir dir;
  File f;
  ASSERT_EQ(f.createForWriting(dir / "file"), kNoError);
  f.close();
#ifdef _WIN32
  const ErrorCode pathNotFound = 3;  // ERROR_PATH_NOT_FOUND, not a C library errno value
  EXPECT_EQ(createFolders(dir / "file" / "sub"), pathNotFound);
#else
  // On POSIX the code is errno itself, so the expected value differs by platform.
  EXPECT_EQ(createFolders(dir / "file" / "sub"), static_cast<ErrorCode>(ENOTDIR));
#endif
  EXPECT_FALSE(systemErrorMessage(createFolders(dir / "file" / "sub")).empty());
}

}  // namespace
}  // namespace orvex::platform
