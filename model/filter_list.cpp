/*
 * Copies a filter list by cloning each filter; null entries stay null.
 */
#include "model/filter_list.h"

namespace orvex {

FilterList::FilterList(const FilterList& other) {
  filters.reserve(other.filters.size());
  for (const auto& filter : other.filters) filters.push_back(filter ? filter->clone() : nullptr);
}

}  // namespace orvex
