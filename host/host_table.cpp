#include "host/host_table.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace orvex::host {

void HostTable::copyFrom(const void* table, size_t sizeInBytes) {
  slots_.fill(nullptr);
  if (!table) return;
  // Only entries that lie wholly inside the given size are read: a size
  // that ends inside an entry does not make its missing bytes readable.
  const size_t count = std::min(sizeInBytes / sizeof(void*), slots_.size());
  std::memcpy(slots_.data(), table, count * sizeof(void*));
}

ScriptBool HostTable::registerFunction(const char16_t* name, ScriptFunction function) const {
  if (!has(kSlotRegisterFunction)) return 0;
  const auto call = reinterpret_cast<RegisterFunction>(slot(kSlotRegisterFunction));
  return call(slot(kSlotOwner), name, function, 0);
}

bool HostTable::valueHasText(ScriptContext context, ScriptValue value) const {
  if (!has(kSlotValueToString)) return false;
  const auto call = reinterpret_cast<ValueToString>(slot(kSlotValueToString));
  return call(context, value, nullptr) != nullptr;
}

void HostTable::setResult(ScriptContext context, std::u16string_view text, ScriptValue* result) const {
  if (!has(kSlotStringToValue)) return;
  const auto call = reinterpret_cast<StringToValue>(slot(kSlotStringToValue));
  const std::u16string terminated(text);
  call(context, terminated.c_str(), 0, result);
}

}  // namespace orvex::host
