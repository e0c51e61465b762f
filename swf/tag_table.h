// The table from tag code to handler. Every handler reads its tag through
// the converter, whose limit is at the tag's end, and returns false when
// the tag cannot be decoded (the import then stops with 0xE0000FA6).
// `variant` tells the versions of one tag family apart (DefineShape 1 to 4,
// PlaceObject 1 to 3, ...). A code without a handler is skipped.
#pragma once

#include <cstdint>

namespace orvex {

class SwfConverter;
class SwfPlayList;

using TagHandler = bool (*)(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);

struct TagEntry {
  TagHandler handler = nullptr;
  uint8_t variant = 0;
};

// The entry of `code`; no handler for codes that are skipped.
TagEntry tagEntry(uint16_t code);

}  // namespace orvex
