// A named timeline of the main movie.
#pragma once

#include "base/string.h"
#include "model/timeline.h"

namespace orvex {

class Scene : public Timeline {
 public:
  explicit Scene(String name) : name(std::move(name)) {}

  String name;
};

}  // namespace orvex
