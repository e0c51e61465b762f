// What the command line shows while a batch runs: a progress bar per
// running import on a terminal, and one result line per finished input.
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "cli/batch.h"

namespace orvex::cli {

struct ReporterOptions {
  bool showProgress = false;  // bars on standard error (a terminal)
  bool printPaths = true;     // the project file of each converted movie on stdout
  bool printErrors = true;    // "tessaport: <input>: <error>" on stderr (not for inputs never started)
                              // and "tessaport: <input>: warning: <text>" for each warning
  int columns = 80;
};

class ConsoleReporter : public BatchObserver {
 public:
  ConsoleReporter(size_t inputCount, ReporterOptions options, std::FILE* out = stdout, std::FILE* err = stderr);
  ~ConsoleReporter() override;

  void started(size_t index, const std::filesystem::path& input) override;
  void progress(size_t index, uint32_t current, uint32_t total, const std::string& text) override;
  void finished(size_t index, const BatchResult& result) override;

  // Removes the bars from the terminal.
  void close();

  // One bar line, exactly `columns` wide at most (exposed for tests).
  static std::string barLine(const std::string& name, uint32_t current, uint32_t total, const std::string& text,
                             int columns);

 private:
  struct Slot {
    size_t index;
    std::string name;
    uint32_t current = 0;
    uint32_t total = 0;
    std::string text;
  };

  void clearLocked();
  void drawLocked();
  void redrawLocked(bool force);

  std::mutex mutex_;
  ReporterOptions options_;
  std::FILE* out_;
  std::FILE* err_;
  size_t inputCount_;
  size_t done_ = 0;
  std::vector<Slot> active_;
  size_t linesDrawn_ = 0;
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace orvex::cli
