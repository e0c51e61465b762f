// The names of SWF tags, for messages that say where in a movie something
// happened.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex {

// The tag's name ("DefineShape3"), or an empty view for a code that names
// no tag this importer knows.
std::u16string_view tagName(uint16_t code);

}  // namespace orvex
