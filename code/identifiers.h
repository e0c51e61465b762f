// Words of ActionScript source: digits, the reserved words of each version
// of the language, and the names whose value never changes while a script
// runs.
#pragma once

#include <cstdint>
#include <string_view>

#include "code/operand.h"

namespace orvex {

enum class Language : uint8_t { ActionScript2, ActionScript3 };

inline bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// True for the empty text too.
bool allDigits(std::u16string_view text);

// A word of `language` that cannot be a name ("var", "class"; in
// ActionScript 3 also "is", "this", "true" ...).
bool isReservedWord(std::u16string_view text, Language language);

// Names whose value never changes while a script runs: "this", "_root",
// "_global", "_parent", "super", "arguments", "_accProps", "__e", "_level"
// followed by digits, "__prop" optionally followed by digits.
bool isKnownName(std::u16string_view text);
// An Identifier operand holding a known name.
bool isKnownName(const Operand& operand);

}  // namespace orvex
