/*
 * Checks runBatch and expandInputs. runBatch runs an importer over many inputs on worker threads,
 * returns one result per input in input order, and reports to an observer. A shared cancel flag
 * stops both running imports and queued ones. expandInputs turns folders into their sorted movie
 * files.
 */
#include "cli/batch.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

#include "cli/input_list.h"
#include "tests/support/temp_dir.h"

namespace orvex::cli {
namespace {

// Records what the batch reports, from any thread.
class Recorder : public BatchObserver {
 public:
  // The observer is called from worker threads, so every member is guarded by m. running counts
  // imports between started and finished, and maxRunning keeps its peak.
  void started(size_t index, const std::filesystem::path&) override {
    std::lock_guard lock(m);
    startedIndexes.insert(index);
    ++running;
    maxRunning = std::max(maxRunning, running);
  }
  void progress(size_t, uint32_t, uint32_t, const std::string& text) override {
    std::lock_guard lock(m);
    if (!text.empty()) texts.insert(text);
  }
  void finished(size_t index, const BatchResult&) override {
    std::lock_guard lock(m);
    // Only imports that were started are counted down, since a cancelled queued input may be
    // finished without starting.
    if (startedIndexes.count(index)) --running;
    ++finishedCount;
  }
  std::mutex m;
  std::set<size_t> startedIndexes;
  std::set<std::string> texts;
  int running = 0, maxRunning = 0, finishedCount = 0;
};

// Twelve inputs on four workers, each sleeping 5 ms, so imports overlap. Input 3 fails, and its
// code must become the error text.
TEST(Batch, ResultsInInputOrderWithErrorsTextsAndParallelism) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 0; i < 12; ++i) inputs.push_back("movie" + std::to_string(i) + ".swf");
  std::atomic<bool> cancel{false};
  Importer importer = [](const std::filesystem::path& swf, const std::filesystem::path& out, ClientProxy* client) {
    ImportResult r;
    const String saving(u"Saving x");
    client->progress(10, 100, nullptr);
    client->progress(0, 0, &saving);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (swf.string() == "movie3.swf") r.code = kErrorBadFormat;
    else r.projectFile = out / swf.stem() / "p.xfl";
    return r;
  };
  Recorder recorder;
  const auto results = runBatch(inputs, "out", 4, importer, cancel, &recorder);
  ASSERT_EQ(results.size(), inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(results[i].input, inputs[i]);
  EXPECT_EQ(results[3].code, kErrorBadFormat);
  EXPECT_EQ(results[3].errorText, "Bad swf file format.");
  EXPECT_EQ(results[4].projectFile, std::filesystem::path("out/movie4/p.xfl"));
  EXPECT_TRUE(results[4].errorText.empty());
  EXPECT_EQ(recorder.finishedCount, 12);
  EXPECT_GT(recorder.maxRunning, 1);
  EXPECT_LE(recorder.maxRunning, 4);
  // Only the call that carries a text adds to the set; the call with a null text adds nothing.
  EXPECT_EQ(recorder.texts, std::set<std::string>{"Saving x"});
}

// With one worker, the first import sets cancel. Its own progress call then returns false, and the
// five queued inputs are never imported.
TEST(Batch, CancelStopsRunningAndQueuedImports) {
  std::vector<std::filesystem::path> inputs(6, "m.swf");
  std::atomic<bool> cancel{false};
  std::atomic<int> imported{0};
  Importer importer = [&](const std::filesystem::path&, const std::filesystem::path&, ClientProxy* client) {
    ++imported;
    cancel = true;  // as if Ctrl-C came during the first import
    ImportResult r;
    if (!client->progress(1, 2, nullptr)) r.code = kErrorCancelled;
    return r;
  };
  const auto results = runBatch(inputs, "out", 1, importer, cancel, nullptr);
  EXPECT_EQ(imported.load(), 1);
  for (const auto& r : results) {
    EXPECT_EQ(r.code, kErrorCancelled);
    EXPECT_FALSE(r.converted());
    // Only the first result is marked as started.
    EXPECT_EQ(r.started, &r == &results.front());
  }
}

// A folder expands to its .swf files in any letter case, sorted and including subfolders, while
// other files are dropped. A path that does not exist is kept as given.
TEST(InputList, FoldersExpandToTheirMoviesInOrder) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "sub");
  for (const char* name : {"b.swf", "a.SWF", "notes.txt", "sub/c.swf"}) test::writeFile(dir / name, "x", 1);
  const auto inputs = expandInputs({dir.path(), "missing.swf"});
  ASSERT_EQ(inputs.size(), 4u);
  EXPECT_EQ(inputs[0], dir / "a.SWF");
  EXPECT_EQ(inputs[1], dir / "b.swf");
  EXPECT_EQ(inputs[2], dir / "sub" / "c.swf");
  EXPECT_EQ(inputs[3], std::filesystem::path("missing.swf"));
}

}  // namespace
}  // namespace orvex::cli
