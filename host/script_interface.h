// The host application's C-level script interface, as far as this
// extension uses it: the function table handed to MM_InitWrapper and the
// signature of a script function. Only what the extension relies on is
// declared; the host's values are opaque.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvex::host {

using ScriptContext = void*;    // the script engine's context of one call
using ScriptObject = void*;     // a script object ("this", or where functions attach)
using ScriptValue = intptr_t;   // a script value, pointer-sized
using ScriptBool = int;         // 1 true, 0 false

// A native script function: (context, this-object, argument count,
// arguments, where the result goes).
using ScriptFunction = ScriptBool (*)(ScriptContext context, ScriptObject self, unsigned argc,
                                      ScriptValue* argv, ScriptValue* result);

// Slot 1: attaches `function` under `name` (NUL-terminated UTF-16) to the
// object in slot 0; the result is what MM_InitWrapper returns.
using RegisterFunction = ScriptBool (*)(ScriptObject owner, const char16_t* name, ScriptFunction function,
                                        unsigned argc);
// Slot 2: the text of a script value (UTF-16), or null when the value has
// none. The length pointer may be null.
using ValueToString = char16_t* (*)(ScriptContext context, ScriptValue value, unsigned* length);
// Slot 8: makes a script string value of `text` (length 0: NUL-terminated).
using StringToValue = ScriptBool (*)(ScriptContext context, const char16_t* text, unsigned length,
                                     ScriptValue* value);

// The table has 18 pointer-sized slots.
inline constexpr size_t kHostTableSlots = 18;
inline constexpr size_t kSlotOwner = 0;
inline constexpr size_t kSlotRegisterFunction = 1;
inline constexpr size_t kSlotValueToString = 2;
inline constexpr size_t kSlotStringToValue = 8;

// The extension's exported entry points (C linkage, undecorated names), as
// the host finds them in the loaded library.
using InitWrapperFunction = int (*)(void* table, unsigned int sizeInBytes);  // "MM_InitWrapper"
using TerminateFunction = int (*)();                                         // "MM_Terminate"

}  // namespace orvex::host
