// The module's string table: texts looked up by number.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orvex {

struct StringTableEntry {
  uint32_t id;
  std::u16string_view text;
};

// The text of entry `id`, or an empty view when the table has no such
// entry (an empty entry counts as missing).
std::u16string_view stringTableEntry(uint32_t id);

// Every entry in increasing id order (for resource generation and tests).
std::span<const StringTableEntry> stringTable();

}  // namespace orvex
