// The worker of one import started from the dialog: a thread that runs the
// import job (open, name the import folder, convert, write) and reports to
// the dialog with posted messages.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/client_proxy.h"
#include "platform/dialog_window.h"
#include "platform/error_code.h"

namespace orvex {

class ImportThread final : public ClientProxy {
 public:
  ImportThread() = default;
  // A worker still running is cancelled and waited for.
  ~ImportThread() override;
  ImportThread(const ImportThread&) = delete;
  ImportThread& operator=(const ImportThread&) = delete;

  // Under the lock stores the report, then posts kMessageImportProgress to
  // the dialog unless one is still waiting there (the dialog reads the
  // latest report when it handles it, so reports between two reads need
  // no message of their own). Returns false once cancellation was asked.
  bool progress(uint32_t current, uint32_t total, const String* text) override;

  // Stores the three values and creates the worker thread, which waits for
  // resume() before it does anything. Returns 0 or the system error.
  ErrorCode start(platform::DialogWindow* dialog, std::filesystem::path swfPath,
                  std::filesystem::path outputFolder);
  void resume();
  // Asked by the dialog's thread; the worker stops at its next report.
  void requestCancel() { cancelRequested_.store(true); }
  bool cancelRequested() const { return cancelRequested_.load(); }
  // Waits for the worker thread to end.
  void join();

  struct Progress {
    uint32_t current = 0;
    uint32_t total = 0;
    std::u16string text;  // the last non-empty status text
  };
  // The latest report, for the dialog handling kMessageImportProgress.
  Progress takeProgress();

  // Valid once kMessageImportFinished was posted: 0 or the reason of the
  // failure, and the project marker file on success.
  ErrorCode resultCode() const { return resultCode_; }
  const std::filesystem::path& resultPath() const { return resultPath_; }
  // The import's warnings (deep copies, for the dialog's thread).
  const std::vector<std::u16string>& resultWarnings() const { return resultWarnings_; }

 private:
  void run();

  platform::DialogWindow* dialog_ = nullptr;
  std::thread thread_;
  std::atomic<bool> cancelRequested_{false};
  std::atomic<bool> progressPending_{false};

  std::mutex lock_;  // guards progress_ and the start gate
  Progress progress_;
  std::condition_variable gate_;
  bool resumed_ = false;

  std::filesystem::path swfPath_;
  std::filesystem::path outputFolder_;
  std::filesystem::path resultPath_;
  ErrorCode resultCode_ = kNoError;
  std::vector<std::u16string> resultWarnings_;
};

// The bar position of a report: current in hundredths of total, rounded,
// at most 100; -1 when total is 0 (the report has only a text).
int progressPercent(uint32_t current, uint32_t total);

}  // namespace orvex
