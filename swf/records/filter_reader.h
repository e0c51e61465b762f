// Reads one FILTER record (the filter list of PlaceObject3).
#pragma once

#include <memory>

#include "model/filter.h"
#include "model/filter_list.h"
#include "swf/swf_reader.h"

namespace orvex {

// The filter of the record at the reader's position, or null for a filter
// id above 7 (the caller then stops reading the list). A short read records
// 0xE0000FA6 and still returns the filter, which the caller discards.
std::unique_ptr<Filter> readFilter(SwfReader& reader);

// FILTERLIST: a count (u8), then FILTER records up to the first with an
// unknown id.
std::unique_ptr<FilterList> readFilterList(SwfReader& reader);

}  // namespace orvex
