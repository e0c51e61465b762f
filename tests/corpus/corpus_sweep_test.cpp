// Converts every movie of the shared corpus into a temporary folder: none
// may crash, hang or leak, every XML file written must be well-formed, and
// every failure must be one of the importer's own codes. The counts are
// printed so that they can be quoted.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "host/import_job.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xml_check.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

// Aborts the process, naming the movie, when one import takes too long:
// a hang must fail the run rather than stall it.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(m_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  void start(const fs::path& movie) {
    std::lock_guard lock(m_);
    movie_ = movie;
    deadline_ = std::chrono::steady_clock::now() + limit_;
    ++generation_;
    cv_.notify_all();
  }
  void stop() {
    std::lock_guard lock(m_);
    movie_.clear();
    ++generation_;
    cv_.notify_all();
  }

 private:
  void watch() {
    std::unique_lock lock(m_);
    while (!done_) {
      if (movie_.empty()) {
        cv_.wait(lock);
        continue;
      }
      const uint64_t generation = generation_;
      if (!cv_.wait_until(lock, deadline_, [&] { return done_ || generation_ != generation; })) {
        std::fprintf(stderr, "corpus: %s took longer than %lld s\n", movie_.string().c_str(),
                     static_cast<long long>(limit_.count()));
        std::abort();
      }
    }
  }

  std::chrono::seconds limit_;
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
  fs::path movie_;
  std::chrono::steady_clock::time_point deadline_;
  uint64_t generation_ = 0;
  std::thread thread_;
};

class CorpusSweep : public testing::TestWithParam<const char*> {};

TEST_P(CorpusSweep, EveryMovieConvertsOrFailsCleanly) {
  const fs::path corpus = test::corpusDir();
  // The players' movies are under swf/, the authoring tool's projects with
  // their movies under authored/.
  const fs::path folder = std::string_view(GetParam()) == "authored" ? corpus / "authored" : corpus / "swf" / GetParam();
  if (corpus.empty() || !fs::is_directory(folder)) GTEST_SKIP() << "no corpus here";
  const auto movies = test::corpusMovies(folder);
  ASSERT_FALSE(movies.empty());

  Watchdog watchdog(std::chrono::seconds(120));
  std::map<ErrorCode, std::vector<std::string>> failures;
  std::vector<std::pair<std::string, size_t>> warned;  // movies with warnings, and how many
  size_t converted = 0, xmlFiles = 0, warnings = 0;
  for (const fs::path& movie : movies) {
    test::TempDir out;
    watchdog.start(movie);
    const ImportResult result = importMovie(movie, out.path(), nullptr);
    watchdog.stop();
    if (!result.warnings.empty()) {
      warned.emplace_back(movie.filename().string(), result.warnings.size());
      warnings += result.warnings.size();
    }
    if (result.code == kNoError) {
      ++converted;
      EXPECT_TRUE(fs::is_regular_file(result.projectFile)) << movie;
    } else {
      failures[result.code].push_back(movie.filename().string());
      EXPECT_TRUE(result.code == kErrorReadData || result.code == kErrorBadFormat ||
                  result.code == kErrorOutOfLimit)
          << movie << " failed with 0x" << std::hex << result.code;
    }
    for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
      if (entry.path().extension() != ".xml" || entry.path().filename() == "metadata.xml") continue;
      ++xmlFiles;
      EXPECT_EQ(test::xmlProblems(entry.path()), "") << entry.path() << " from " << movie;
    }
  }

  std::printf("corpus %s: %zu movies, %zu converted, %zu XML files checked, %zu warnings in %zu movies\n",
              GetParam(), movies.size(), converted, xmlFiles, warnings, warned.size());
  for (const auto& [name, count] : warned) std::printf("  %zu warnings: %s\n", count, name.c_str());
  for (const auto& [code, names] : failures) {
    std::printf("  failed with 0x%08X: %zu:", code, names.size());
    for (const auto& n : names) std::printf(" %s", n.c_str());
    std::printf("\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, CorpusSweep, testing::Values("authored", "generated", "ruffle", "shumway", "swfdec"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace orvex
