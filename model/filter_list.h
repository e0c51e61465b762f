// The filters of a placed instance, in the order they apply.
#pragma once

#include <memory>
#include <vector>

#include "model/filter.h"

namespace orvex {

class FilterList {
 public:
  FilterList() = default;
  virtual ~FilterList() = default;
  // Deep copy: every filter is cloned.
  FilterList(const FilterList& other);
  FilterList& operator=(const FilterList&) = delete;
  std::unique_ptr<FilterList> clone() const { return std::make_unique<FilterList>(*this); }

  void add(std::unique_ptr<Filter> filter) { filters.push_back(std::move(filter)); }
  size_t size() const { return filters.size(); }
  bool empty() const { return filters.empty(); }

  std::vector<std::unique_ptr<Filter>> filters;
};

}  // namespace orvex
