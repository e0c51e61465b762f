/*
 * Defines the record set's special members out of line, and finds a record by its byte distance
 * from another record.
 */
#include <algorithm>

#include "as2/action_record.h"

namespace orvex::as2 {

ActionRecord::~ActionRecord() = default;

RecordSet::RecordSet() = default;
RecordSet::~RecordSet() = default;
RecordSet::RecordSet(RecordSet&&) noexcept = default;
RecordSet& RecordSet::operator=(RecordSet&&) noexcept = default;

// Gives the index of the first record starting at or after record `from`'s start plus `distance`;
// when `from` is past the last record, the distance counts from the last record's end. Example:
// starts 0, 3, 8 with from 0 and distance 5 give 2. The result may equal size(), and an empty set
// gives 0.
int32_t RecordSet::indexAt(int32_t from, int64_t distance) const {
  if (records_.empty()) return 0;
  from = std::clamp(from, 0, size());
  const int64_t base = from < size() ? records_[static_cast<size_t>(from)]->start : records_.back()->end;
  const int64_t target = base + distance;
  // Records are in stream order, so their starts increase.
  const auto it = std::lower_bound(records_.begin(), records_.end(), target,
                                   [](const RecordPtr& r, int64_t at) { return r->start < at; });
  return static_cast<int32_t>(it - records_.begin());
}

}  // namespace orvex::as2
