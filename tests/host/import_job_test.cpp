#include "host/import_job.h"

#include <gtest/gtest.h>

#include "platform/system_error.h"
#include "tests/support/movie_generators.h"
#include "tests/support/swf_builder.h"
#include "tests/support/temp_dir.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

// Says stop at the first report whose text starts with `stopOn` (any
// report when empty), or never when `stop` is false.
struct Client : ClientProxy {
  bool progress(uint32_t, uint32_t, const String* text) override {
    ++reports;
    if (!stop) return true;
    if (stopOn.empty()) return false;
    return !(text && text->toUtf8().rfind(stopOn, 0) == 0);
  }
  bool stop = false;
  std::string stopOn;
  int reports = 0;
};

fs::path writeMovie(const test::TempDir& dir, const char* name, const test::Bytes& bytes) {
  const fs::path path = dir / name;
  test::writeFile(path, bytes.data(), bytes.size());
  return path;
}

TEST(ImportJob, ConvertsAMovieIntoAFreshFolder) {
  test::TempDir dir;
  const fs::path swf = writeMovie(dir, "movie.swf", test::oneFrameMovie());
  fs::create_directory(dir / "out");
  Client client;
  const ImportResult first = importMovie(swf, dir / "out", &client);
  ASSERT_EQ(first.code, kNoError);
  EXPECT_EQ(first.projectFile, dir / "out" / "movie_import" / "movie" / "movie.xfl");
  EXPECT_TRUE(fs::is_regular_file(first.projectFile));
  EXPECT_GT(client.reports, 3);
  const ImportResult second = importMovie(swf, dir / "out", nullptr);
  EXPECT_EQ(second.projectFile, dir / "out" / "movie_import (1)" / "movie" / "movie.xfl");
}

TEST(ImportJob, FailuresLeaveNoEmptyFolderBehind) {
  test::TempDir dir;
  fs::create_directory(dir / "out");

  const ImportResult missing = importMovie(dir / "none.swf", dir / "out", nullptr);
  EXPECT_EQ(missing.code, platform::kSystemFileNotFound);

  const fs::path text = writeMovie(dir, "text.swf", test::Bytes{'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'});
  EXPECT_EQ(importMovie(text, dir / "out", nullptr).code, kErrorBadFormat);
  // A file too short for a header is no movie either, not a failed read.
  const fs::path stub = writeMovie(dir, "stub.swf", test::Bytes{'F', 'W', 'S', 10, 30});
  EXPECT_EQ(importMovie(stub, dir / "out", nullptr).code, kErrorBadFormat);

  Client cancel;
  cancel.stop = true;
  const fs::path swf = writeMovie(dir, "movie.swf", test::oneFrameMovie());
  EXPECT_EQ(importMovie(swf, dir / "out", &cancel).code, kErrorCancelled);
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST(ImportJob, CancelWhileWritingKeepsWhatWasWritten) {
  test::TempDir dir;
  const fs::path swf = writeMovie(dir, "movie.swf", test::oneFrameMovie());
  Client client;
  client.stop = true;
  client.stopOn = "Saving " + (dir / "movie_import" / "movie" / "DOMDocument.xml").string();
  const ImportResult result = importMovie(swf, dir.path(), &client);
  EXPECT_EQ(result.code, kErrorCancelled);
  EXPECT_TRUE(result.projectFile.empty());
  EXPECT_TRUE(fs::is_regular_file(dir / "movie_import" / "movie" / "PublishSettings.xml"));
  EXPECT_FALSE(fs::exists(dir / "movie_import" / "movie" / "DOMDocument.xml"));
}

TEST(ImportJob, ScratchFilesAreGoneWhenTheImportEnds) {
  // Binary data of 2 MiB is streamed to a scratch file of the import
  // folder while the movie is read; converted or failed, none is left.
  test::TempDir dir;
  test::SwfWriter tags;
  tags.tag(87, test::SwfWriter().u16(1).u32(0).bytes(test::Bytes(size_t{2} << 20, 5)));
  const test::Bytes whole = test::buildMovie({}, test::SwfWriter(tags).endTag());
  const fs::path swf = writeMovie(dir, "data.swf", whole);
  fs::create_directory(dir / "out1");
  ASSERT_EQ(importMovie(swf, dir / "out1", nullptr).code, kNoError);
  EXPECT_FALSE(fs::exists(dir / "out1" / "data_import" / ".tessaport-scratch"));
  // Cut inside the data: the movie fails and its folder goes.
  fs::create_directory(dir / "out2");
  const fs::path cut = writeMovie(dir, "cut.swf", test::Bytes(whole.begin(), whole.begin() + (1 << 20) + 100));
  EXPECT_NE(importMovie(cut, dir / "out2", nullptr).code, kNoError);
  EXPECT_TRUE(fs::is_empty(dir / "out2"));
}

}  // namespace
}  // namespace orvex
