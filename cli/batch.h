// Runs the imports of one command line on a pool of threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/import_job.h"

namespace orvex::cli {

using Importer = std::function<ImportResult(const std::filesystem::path& swfPath,
                                            const std::filesystem::path& outputFolder, ClientProxy* client)>;

struct BatchResult {
  std::filesystem::path input;
  ErrorCode code = kNoError;
  std::string errorText;              // UTF-8; empty on success
  std::filesystem::path projectFile;  // on success
  std::vector<std::string> warnings;  // UTF-8, one per piece that could not be decoded
  double seconds = 0;
  bool started = false;               // false: cancelled before its turn came
  bool converted() const { return code == kNoError; }
};

// What a running batch tells its observer. Calls come from the worker
// threads, several at once; the observer synchronises itself.
class BatchObserver {
 public:
  virtual ~BatchObserver() = default;
  virtual void started(size_t index, const std::filesystem::path& input) = 0;
  // current/total: bytes of the movie while converting; total 0 while the
  // project is written, with the "Saving ..." text.
  virtual void progress(size_t index, uint32_t current, uint32_t total, const std::string& text) = 0;
  virtual void finished(size_t index, const BatchResult& result) = 0;
};

// Imports every input into `outputFolder` with up to `jobs` at a time.
// Raising `cancel` stops the running imports at their next progress report
// (they end with the cancellation code) and the queued ones before they
// start. Results come back in input order.
std::vector<BatchResult> runBatch(const std::vector<std::filesystem::path>& inputs,
                                  const std::filesystem::path& outputFolder, unsigned jobs, const Importer& importer,
                                  const std::atomic<bool>& cancel, BatchObserver* observer);

}  // namespace orvex::cli
