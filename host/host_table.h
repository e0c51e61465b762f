// The host's function table as the extension keeps it: 18 slots copied
// from the host at start-up, an empty slot meaning the function is absent.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "host/script_interface.h"

namespace orvex::host {

class HostTable {
 public:
  // Copies the whole pointer-sized entries that lie within `sizeInBytes`
  // bytes of `table`, at most 18; the other slots become empty.
  void copyFrom(const void* table, size_t sizeInBytes);

  bool has(size_t slot) const { return slot < slots_.size() && slots_[slot] != nullptr; }
  void* slot(size_t slot) const { return slot < slots_.size() ? slots_[slot] : nullptr; }

  // Registers `function` as `name` through slot 1; 0 when slot 1 is absent.
  ScriptBool registerFunction(const char16_t* name, ScriptFunction function) const;
  // Whether slot 2 is present and finds a text in `value`.
  bool valueHasText(ScriptContext context, ScriptValue value) const;
  // Sets `*result` to `text` through slot 8; nothing when it is absent.
  void setResult(ScriptContext context, std::u16string_view text, ScriptValue* result) const;

 private:
  std::array<void*, kHostTableSlots> slots_{};
};

}  // namespace orvex::host
