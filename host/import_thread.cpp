/*
 * Runs one dialog import on its own thread. start() creates the thread, which blocks at a gate
 * until resume(), then calls importMovie with this object as its ClientProxy and posts
 * kMessageImportFinished. progress() keeps only the latest report under the lock and posts one
 * progress message at a time; takeProgress() clears that pending flag. Cancellation is an atomic
 * flag that progress() returns to the importer.
 */
#include "host/import_thread.h"

#include <new>
#include <system_error>

#include "host/import_job.h"
#include "platform/system_error.h"

namespace orvex {

ImportThread::~ImportThread() {
  requestCancel();
  // Opening the gate after the cancel lets a worker that was never resumed wake, see the flag and
  // end; without it the join below would wait forever.
  resume();
  join();
}

bool ImportThread::progress(uint32_t current, uint32_t total, const String* text) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    progress_.current = current;
    progress_.total = total;
    // A deep copy: the worker's String may not be shared with another thread.
    if (text && !text->empty()) progress_.text.assign(text->view());
  }
  if (dialog_ && !progressPending_.exchange(true)) dialog_->post(platform::kMessageImportProgress, 0);
  return !cancelRequested();
}

ErrorCode ImportThread::start(platform::DialogWindow* dialog, std::filesystem::path swfPath,
                              std::filesystem::path outputFolder) {
  dialog_ = dialog;
  swfPath_ = std::move(swfPath);
  outputFolder_ = std::move(outputFolder);
  try {
    thread_ = std::thread(&ImportThread::run, this);
  } catch (const std::system_error& e) {
    // A system_error carrying code 0 must still report a failure, so it becomes kErrorReadData.
    return e.code().value() != 0 ? static_cast<ErrorCode>(e.code().value()) : kErrorReadData;
  }
  return kNoError;
}

void ImportThread::resume() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    resumed_ = true;
  }
  gate_.notify_one();
}

void ImportThread::join() {
  if (thread_.joinable()) thread_.join();
}

ImportThread::Progress ImportThread::takeProgress() {
  // The flag is cleared before the report is read, so a report stored after the read posts a fresh
  // message instead of waiting unseen.
  progressPending_.store(false);
  std::lock_guard<std::mutex> hold(lock_);
  return progress_;
}

void ImportThread::run() {
  {
    std::unique_lock<std::mutex> hold(lock_);
    gate_.wait(hold, [this] { return resumed_; });
  }
  // Cancelled while still at the gate: no import folder is claimed.
  if (cancelRequested()) {
    resultCode_ = kErrorCancelled;
  } else {
    try {
      ImportResult result = importMovie(swfPath_, outputFolder_, this);
      resultCode_ = result.code;
      if (result.code == kNoError) resultPath_ = std::move(result.projectFile);
      for (const String& text : result.warnings) resultWarnings_.emplace_back(text.view());
    } catch (const std::bad_alloc&) {
      resultCode_ = platform::kSystemOutOfMemory;
    }
  }
  // Exactly once, on every path: the dialog joins the worker when it comes.
  if (dialog_) dialog_->post(platform::kMessageImportFinished, 0);
}

int progressPercent(uint32_t current, uint32_t total) {
  if (total == 0) return -1;
  // Example: 2 of 3 gives (200 + 1) / 3 = 67 and 1 of 3 gives 33. The 64-bit product keeps a large
  // current from overflowing.
  const uint64_t percent = (uint64_t{current} * 100 + total / 2) / total;
  return percent > 100 ? 100 : static_cast<int>(percent);
}

}  // namespace orvex
