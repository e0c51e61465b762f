// The filters of a placed instance.
#pragma once

#include <memory>

namespace orvex {

// Placeholder until the filter model exists: an empty owning list.
class FilterList {
 public:
  virtual ~FilterList() = default;
  std::unique_ptr<FilterList> clone() const { return std::make_unique<FilterList>(); }
};

}  // namespace orvex
