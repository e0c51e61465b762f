// The font that a tag names by its character id.
#pragma once

#include <cstdint>

#include "model/font.h"

namespace orvex {

class SwfConverter;

// The font defined under `fontId`; null when the id is not defined (yet)
// or stands for something else.
Font* lookupFont(const SwfConverter& converter, uint16_t fontId);

}  // namespace orvex
