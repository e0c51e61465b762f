// Strings in the listings of byte code that the decompilers keep, as
// comments, where they cannot decompile: quoted so that each entry of the
// listing stays on its one line.
#pragma once

#include "base/string.h"

namespace orvex {

// Appends `text` in double quotes: quotes and backslashes escaped; tab,
// line feed and carriage return as \t, \n and \r; other control
// characters and the line and paragraph separators (with `spellDelete`
// also U+007F) as \uXXXX.
void appendListingString(String& out, const String& text, bool spellDelete);

}  // namespace orvex
