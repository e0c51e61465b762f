/*
 * Runs each input through the importer on up to `jobs` threads and collects one result per input.
 * The workers share an atomic counter, and each claims the next unclaimed index until none remain.
 * Every input is therefore taken once, and its result lands in its own slot, keeping input order.
 * runOne reports started, progress and finished to the observer and times the import. It also
 * turns a raised cancel flag into a cancelled result. JobClient carries progress out to the
 * observer and the cancel flag back into the import.
 */
#include "cli/batch.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "model/error_text.h"

namespace orvex::cli {
namespace {

// The client of one import: passes progress on and answers the cancel flag.
class JobClient : public ClientProxy {
 public:
  JobClient(size_t index, const std::atomic<bool>& cancel, BatchObserver* observer)
      : index_(index), cancel_(cancel), observer_(observer) {}

  // Keeps the last non-empty text, so reports that come without one still show it. Returning false
  // asks the import to stop.
  bool progress(uint32_t current, uint32_t total, const String* text) override {
    if (observer_) {
      if (text && !text->empty()) lastText_ = text->toUtf8();
      observer_->progress(index_, current, total, lastText_);
    }
    return !cancel_.load(std::memory_order_relaxed);
  }

 private:
  size_t index_;
  const std::atomic<bool>& cancel_;
  BatchObserver* observer_;
  std::string lastText_;
};

BatchResult runOne(size_t index, const std::filesystem::path& input, const std::filesystem::path& outputFolder,
                   const Importer& importer, const std::atomic<bool>& cancel, BatchObserver* observer) {
  BatchResult result;
  result.input = input;
  // Cancelled before its turn: there is no import, started stays false and started() is not
  // called, but finished() still reports the input.
  if (cancel.load()) {
    result.code = kErrorCancelled;
  } else {
    result.started = true;
    if (observer) observer->started(index, input);
    JobClient client(index, cancel, observer);
    const auto start = std::chrono::steady_clock::now();
    ImportResult r = importer(input, outputFolder, &client);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.code = r.code;
    result.projectFile = std::move(r.projectFile);
    for (const String& text : r.warnings) result.warnings.push_back(text.toUtf8());
  }
  // The error text is filled for every failing code, cancellation included.
  if (result.code != kNoError) result.errorText = errorText(result.code).toUtf8();
  if (observer) observer->finished(index, result);
  return result;
}

}  // namespace

std::vector<BatchResult> runBatch(const std::vector<std::filesystem::path>& inputs,
                                  const std::filesystem::path& outputFolder, unsigned jobs, const Importer& importer,
                                  const std::atomic<bool>& cancel, BatchObserver* observer) {
  std::vector<BatchResult> results(inputs.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // fetch_add hands out each index exactly once, so each slot of results has a single writer and
    // needs no lock.
    for (size_t i; (i = next.fetch_add(1)) < inputs.size();)
      results[i] = runOne(i, inputs[i], outputFolder, importer, cancel, observer);
  };
  // At least one thread and no more than there are inputs: jobs 8 with 3 inputs gives 3 threads,
  // and no inputs gives 1 thread whose loop ends at once.
  const size_t threads = std::clamp<size_t>(jobs, 1, std::max<size_t>(inputs.size(), 1));
  if (threads == 1) {
    work();
  } else {
    // The jthreads join when pool goes out of scope, so every result is in place before the
    // return.
    std::vector<std::jthread> pool;
    for (size_t t = 0; t < threads; ++t) pool.emplace_back(work);
  }
  return results;
}

}  // namespace orvex::cli
