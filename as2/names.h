// Names in ActionScript 2 byte code: which strings can stand as
// identifiers, which names the player defines, and the property table of
// GetProperty and SetProperty.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/string.h"
#include "code/operand.h"

namespace orvex::as2 {

// Non-empty, an ASCII letter or "_" first, then letters, digits or "_";
// and not a reserved word of the language (those cannot be written as
// names, so the source keeps them as strings).
bool isValidIdentifier(std::u16string_view text);

// `name` when it is a valid identifier; otherwise a valid one made from it
// ("_" first, other characters as "_"), for names that must be declared
// (functions, parameters, catch variables).
String declarableName(const String& name);

// A literal constant (undefined, null, a boolean, a number, a string) or
// a known name (code/identifiers.h): a value that reads the same wherever
// it is read.
bool isConstantOrKnownName(const Operand& operand);

// The name of GetProperty/SetProperty index 0 to 21 ("_x" ... "_ymouse"),
// or an empty view for any other index.
std::u16string_view propertyName(int32_t index);

// The text of a name-like operand: a StringLiteral, NamespaceLiteral,
// Identifier or AccessNamespace; an empty view for other kinds.
std::u16string_view nameText(const Operand& operand);

}  // namespace orvex::as2
