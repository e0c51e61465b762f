// A named timeline of the main movie.
#pragma once

#include "model/string.h"

namespace orvex {

// Placeholder until the timeline model exists: a scene with its name only.
class Scene {
 public:
  explicit Scene(String name) : name(std::move(name)) {}
  virtual ~Scene() = default;
  String name;
};

}  // namespace orvex
