// Init clips (DoInitAction): the code a symbol runs once before its first
// use. An Object.registerClass call of the symbol's own linkage name binds
// the symbol to a class; it is read into the symbol's linkage instead of
// staying in the code.
#pragma once

#include <string_view>

#include "base/string.h"
#include "code/statement.h"

namespace orvex::as2 {

// Removes every top-level Object.registerClass("linkage", Class) of
// `initClip` whose first argument is `linkage` and whose second is a
// (dotted) name, and returns the last such name; empty when none.
String takeRegisteredClass(Statement& initClip, std::u16string_view linkage);

}  // namespace orvex::as2
