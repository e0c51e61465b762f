// Replacing an owned object: the old one is deleted unless the new pointer
// is the very same object, which then stays owned once.
#pragma once

#include <memory>

namespace orvex {

template <typename T>
void replaceOwned(std::unique_ptr<T>& slot, std::unique_ptr<T> value) {
  if (value && value.get() == slot.get()) {
    (void)value.release();  // already owned by `slot`
    return;
  }
  slot = std::move(value);
}

}  // namespace orvex
