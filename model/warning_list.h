// The import's warnings: pieces of a movie that could not be decoded (a
// bitmap, a sound, a script, a method) and were kept as far as they went,
// each a text saying what and where. The import goes on after a warning;
// the front ends show the list when it ends.
#pragma once

#include <cstddef>
#include <vector>

#include "base/string.h"

namespace orvex {

class WarningList {
 public:
  // A hostile movie can make a warning of every tag: only the first
  // kMaxKept texts are kept, the rest are only counted.
  static constexpr size_t kMaxKept = 1000;

  void add(String text) {
    if (texts_.size() < kMaxKept)
      texts_.push_back(std::move(text));
    else
      ++dropped_;
  }

  const std::vector<String>& texts() const { return texts_; }
  // Warnings beyond kMaxKept that were counted but not kept.
  size_t dropped() const { return dropped_; }
  size_t count() const { return texts_.size() + dropped_; }
  bool empty() const { return texts_.empty(); }

  // The kept texts, with a last line "N more warnings" when some were
  // dropped.
  std::vector<String> summary() const;

 private:
  std::vector<String> texts_;
  size_t dropped_ = 0;
};

}  // namespace orvex
