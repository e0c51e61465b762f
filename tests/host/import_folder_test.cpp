/*
 * Tests how a movie path becomes a base name and how claimImportFolder reserves a fresh
 * "<name>_import" folder. A taken name is numbered " (1)", " (2)" and so on, a missing parent
 * gives an error, and threads claiming at once each get their own existing folder.
 */
#include <gtest/gtest.h>

#include <thread>

#include "host/import_job.h"
#include "platform/file.h"
#include "tests/support/temp_dir.h"

namespace orvex {
namespace {

TEST(ImportFolder, MovieNames) {
  // Only a final ".swf" is dropped. A stem made only of dots turns each dot into "_", while ".swf"
  // alone keeps its whole name.
  const std::pair<const char*, std::u16string_view> cases[] = {
      {"/a/b/movie.swf", u"movie"}, {"movie", u"movie"},     {"a.b.swf", u"a.b"},
      {"..swf", u"_"},              {"...swf", u"__"},       {".swf", u".swf"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(movieName(path).view(), name) << path;
}

TEST(ImportFolder, TakenNamesAreNumbered) {
  test::TempDir dir;
  ErrorCode error;
  EXPECT_EQ(claimImportFolder(dir.path(), u"movie", error), dir / "movie_import");
  EXPECT_EQ(claimImportFolder(dir.path(), u"movie", error), dir / "movie_import (1)");
  test::writeFile(dir / "movie_import (2)", "x", 1);  // a file takes the name too
  EXPECT_EQ(claimImportFolder(dir.path(), u"movie", error), dir / "movie_import (3)");
  EXPECT_EQ(error, kNoError);

  EXPECT_TRUE(claimImportFolder(dir / "missing", u"movie", error).empty());
  EXPECT_NE(error, kNoError);
}

TEST(ImportFolder, ParallelClaimsNeverShareAFolder) {
  test::TempDir dir;
  std::vector<std::filesystem::path> claimed(8);
  {
    std::vector<std::jthread> threads;
    for (size_t i = 0; i < claimed.size(); ++i)
      threads.emplace_back([&, i] {
        ErrorCode error;
        claimed[i] = claimImportFolder(dir.path(), u"m", error);
      });
  }
  // Sorting puts equal paths side by side, so adjacent_find finds no pair exactly when all eight
  // claims differ.
  std::sort(claimed.begin(), claimed.end());
  EXPECT_EQ(std::adjacent_find(claimed.begin(), claimed.end()), claimed.end());
  for (const auto& c : claimed) EXPECT_EQ(platform::pathKind(c), platform::PathKind::Folder);
}

}  // namespace
}  // namespace orvex
