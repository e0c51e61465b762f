// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test.
#pragma once

#include <filesystem>
#include <vector>

namespace orvex::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Writes `bytes` to `path`.
void writeFile(const std::filesystem::path& path, const void* bytes, size_t size);

// The corpus folder, or an empty path when it is not there.
std::filesystem::path corpusDir();

// Every ".swf" file below `folder` (the whole corpus when empty), sorted;
// empty when there is no corpus.
std::vector<std::filesystem::path> corpusMovies(const std::filesystem::path& folder = {});

}  // namespace orvex::test
