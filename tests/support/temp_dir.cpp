/*
 * Provides file-system helpers for tests. TempDir creates a new folder with a random numeric
 * suffix under the system temporary folder and removes it, with everything inside, when destroyed.
 * writeFile stores raw bytes, and corpusDir and corpusMovies locate the sample movies. The corpus
 * path comes from an environment variable when that is set and non-empty, otherwise from a path
 * fixed at build time if that folder exists.
 */
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace orvex::test {

TempDir::TempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  // create_directory returns false when the name is already taken, so another random name is
  // tried, up to 100 times.
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("tessaport-test-" + std::to_string(rd()));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ec);
}

void writeFile(const std::filesystem::path& path, const void* bytes, size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  // The stream state is checked after the write, so a failure to open or to write is reported.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path corpusDir() {
  if (const char* env = std::getenv("TESSAPORT_CORPUS_DIR"); env && *env) return env;
  std::filesystem::path dir = TESSAPORT_CORPUS_DIR;
  return std::filesystem::is_directory(dir) ? dir : std::filesystem::path();
}

std::vector<std::filesystem::path> corpusMovies(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> movies;
  const std::filesystem::path root = folder.empty() ? corpusDir() : folder;
  if (root.empty() || !std::filesystem::is_directory(root)) return movies;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == ".swf") movies.push_back(entry.path());
  // Directory iteration order is unspecified, and sorting keeps the list the same from run to run.
  std::sort(movies.begin(), movies.end());
  return movies;
}

}  // namespace orvex::test
