// The interface through which the converter and the project writer report
// progress and learn that the user wants to stop.
#pragma once

#include <cstdint>

#include "base/string.h"

namespace orvex {

class ClientProxy {
 public:
  virtual ~ClientProxy() = default;
  // `text` is a status text or null. Returns false to ask for cancellation.
  virtual bool progress(uint32_t current, uint32_t total, const String* text) = 0;
};

}  // namespace orvex
