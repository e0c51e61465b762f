/*
 * Draws, on the error stream, a header with the count of finished inputs and one bar line per
 * running import. It also prints each finished input's project path or error. Every observer call
 * that changes or draws state takes one mutex, since workers call in at the same time, and the
 * methods ending in Locked expect that mutex held. A redraw erases the lines drawn last time and
 * draws the whole frame again. progress() redraws at most every 100 ms, while started() and
 * finished() redraw at once.
 */
#include "cli/console_reporter.h"

#include <algorithm>

namespace orvex::cli {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

// Display width of UTF-8 text, counting code points (good enough for names).
size_t displayWidth(const std::string& s) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "é" stored in two bytes
  // counts as 1.
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The last `width` code points of `s`, with "..." in front when cut.
std::string keepTail(const std::string& s, size_t width) {
  if (displayWidth(s) <= width) return s;
  if (width <= 3) return std::string(width, '.');
  size_t keep = width - 3, start = s.size();
  // Walks back from the end counting lead bytes, so the cut never splits a code point. "abcdefgh"
  // at width 6 keeps 3 and gives "...fgh".
  while (start > 0 && keep > 0) {
    --start;
    if ((s[start] & 0xC0) != 0x80) --keep;
  }
  return "..." + s.substr(start);
}

std::string padTo(std::string s, size_t width) {
  const size_t w = displayWidth(s);
  if (w < width) s.append(width - w, ' ');
  return s;
}

}  // namespace

ConsoleReporter::ConsoleReporter(size_t inputCount, ReporterOptions options, std::FILE* out, std::FILE* err)
    : options_(options), out_(out), err_(err), inputCount_(inputCount) {}

ConsoleReporter::~ConsoleReporter() { close(); }

std::string ConsoleReporter::barLine(const std::string& name, uint32_t current, uint32_t total,
                                     const std::string& text, int columns) {
  // One column less than the terminal, and never below 20. At 80 columns: width 79, name 24 plus a
  // space, rest 54, bar min(47, 40) = 40, and 72 columns in total.
  const size_t width = static_cast<size_t>(std::max(columns - 1, 20));
  const size_t nameWidth = std::min<size_t>(24, width / 3);
  std::string line = padTo(keepTail(name, nameWidth), nameWidth) + " ";
  const size_t rest = width - displayWidth(line);
  if (total > 0) {
    // Computed in 64 bits so current * 100 cannot wrap, and capped at 100 in case current exceeds
    // total.
    const uint64_t percent = std::min<uint64_t>(100, uint64_t(current) * 100 / total);
    const size_t barWidth = rest > 8 ? std::min<size_t>(rest - 7, 40) : 0;
    const size_t filled = static_cast<size_t>(barWidth * percent / 100);
    line.push_back('[');
    line.append(filled, '#');
    line.append(barWidth - filled, '-');
    line.append("] ");
    const std::string pct = std::to_string(percent) + "%";
    // Right-aligns the percent in four columns, so "7%" gets two leading spaces.
    line.append(4 - std::min<size_t>(4, pct.size()), ' ');
    line.append(pct);
  } else {
    // Total 0 means there is no byte count, so the text, or "starting", fills the rest of the
    // line.
    line += keepTail(text.empty() ? std::string("starting") : text, rest);
  }
  return line;
}

void ConsoleReporter::clearLocked() {
  if (linesDrawn_ == 0) return;
  // Up to the first bar line, then erase to the end of the screen.
  std::fprintf(err_, "\r\x1b[%zuA\x1b[J", linesDrawn_);
  linesDrawn_ = 0;
}

void ConsoleReporter::drawLocked() {
  std::string frame;
  frame += "tessaport: " + std::to_string(done_) + "/" + std::to_string(inputCount_) + " done\n";
  for (const Slot& s : active_) frame += barLine(s.name, s.current, s.total, s.text, options_.columns) + "\n";
  std::fputs(frame.c_str(), err_);
  std::fflush(err_);
  // The header plus one line per bar: the count that clearLocked moves the cursor up over next
  // time.
  linesDrawn_ = active_.size() + 1;
  lastDraw_ = std::chrono::steady_clock::now();
}

void ConsoleReporter::redrawLocked(bool force) {
  if (!options_.showProgress) return;
  // Unforced redraws within 100 ms of the last one are dropped, while the slot still keeps the
  // newest values.
  if (!force && std::chrono::steady_clock::now() - lastDraw_ < kRedrawInterval) return;
  clearLocked();
  drawLocked();
}

void ConsoleReporter::started(size_t index, const std::filesystem::path& input) {
  std::lock_guard lock(mutex_);
  // Recorded even when progress is not shown; redrawLocked then returns at once.
  active_.push_back(Slot{index, input.filename().string(), 0, 0, {}});
  redrawLocked(true);
}

void ConsoleReporter::progress(size_t index, uint32_t current, uint32_t total, const std::string& text) {
  // options_ is only set by the constructor, so it is read before taking the lock.
  if (!options_.showProgress) return;
  std::lock_guard lock(mutex_);
  for (Slot& s : active_) {
    if (s.index != index) continue;
    s.current = current;
    s.total = total;
    s.text = text;
  }
  redrawLocked(false);
}

void ConsoleReporter::finished(size_t index, const BatchResult& result) {
  std::lock_guard lock(mutex_);
  std::erase_if(active_, [&](const Slot& s) { return s.index == index; });
  ++done_;
  // The bars come off before the result lines print, so those lines stay above the redrawn bars.
  if (options_.showProgress) clearLocked();
  if (options_.printErrors) {
    for (const std::string& warning : result.warnings)
      std::fprintf(err_, "tessaport: %s: warning: %s\n", result.input.string().c_str(), warning.c_str());
  }
  if (result.converted() && options_.printPaths) {
    std::fprintf(out_, "%s\n", result.projectFile.string().c_str());
    std::fflush(out_);
  } else if (!result.converted() && result.started && options_.printErrors) {
    std::fprintf(err_, "tessaport: %s: %s\n", result.input.string().c_str(), result.errorText.c_str());
  }
  if (options_.showProgress) drawLocked();
}

// Also run by the destructor. A second call finds no lines drawn and only flushes.
void ConsoleReporter::close() {
  std::lock_guard lock(mutex_);
  clearLocked();
  std::fflush(err_);
}

}  // namespace orvex::cli
