/*
 * Builds the summary from a copy of the kept texts, plus one line counting the dropped ones.
 */
#include "model/warning_list.h"

namespace orvex {

std::vector<String> WarningList::summary() const {
  std::vector<String> out = texts_;
  if (dropped_ > 0) out.push_back(String::format(u"%lld more warnings", static_cast<int64_t>(dropped_)));
  return out;
}

}  // namespace orvex
