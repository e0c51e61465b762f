// Pseudo-calls: calls of functions whose names begin with "%", a name no
// source can spell. Evaluation writes what the byte code did that has no
// source form yet (a jump out of the structure being built, a scope push,
// a step of a for-in loop) as such a call, and the passes after it turn
// every one into source. This is the whole vocabulary of both decompilers,
// with the arguments each call takes.
#pragma once

#include <cstdint>
#include <string_view>

#include "code/statement.h"

namespace orvex {

namespace pseudo {

// Both decompilers: a forward jump that left the range being evaluated,
// "%jump"(target index); ActionScript 2 adds the target's byte offset,
// "%jump"(target index, offset).
inline constexpr char16_t kJump[] = u"%jump";

// ActionScript 2.
inline constexpr char16_t kSetTarget[] = u"%settarget";    // (target): the clip later actions act on
inline constexpr char16_t kExtends[] = u"%extends";        // (subclass, superclass)
inline constexpr char16_t kImplements[] = u"%implements";  // (constructor, [interfaces])

// ActionScript 3: scope objects, as Identifiers or calls.
inline constexpr char16_t kGlobal[] = u"%global";          // the script's global object
inline constexpr char16_t kActivation[] = u"%activation";  // a method's activation object
inline constexpr char16_t kCatch[] = u"%catch";            // (exception index): a handler's scope
inline constexpr char16_t kOuterScope[] = u"%outerscope";  // (index): a scope of the enclosing method
// ActionScript 3: the scope stack, for the pass that builds with blocks.
inline constexpr char16_t kPushScope[] = u"%pushscope";  // (object)
inline constexpr char16_t kWith[] = u"%with";            // (object)
inline constexpr char16_t kPopScope[] = u"%popscope";    // ()
// ActionScript 3: namespaces by their index in the ABC block.
inline constexpr char16_t kNs[] = u"%ns";    // (namespace index)
inline constexpr char16_t kNss[] = u"%nss";  // (namespace set index)
inline constexpr char16_t kDxns[] = u"%dxns";  // (namespace): the default XML namespace
// ActionScript 3: instructions with no source form.
inline constexpr char16_t kCallMethod[] = u"%callmethod";  // (object, arguments...)
inline constexpr char16_t kCallStatic[] = u"%callstatic";  // (object, method index, arguments...)
inline constexpr char16_t kNewClass[] = u"%newclass";      // (base class, class index)
inline constexpr char16_t kSetSlot[] = u"%setslot";        // (object, slot, value)
inline constexpr char16_t kLoad[] = u"%load";              // (address): li8 ... lf64
inline constexpr char16_t kStore[] = u"%store";            // (value, address): si8 ... sf64
inline constexpr char16_t kEscXElem[] = u"%escxelem";      // (value)
inline constexpr char16_t kEscXAttr[] = u"%escxattr";      // (value)
inline constexpr char16_t kIf[] = u"%if";  // (condition, offset): a branch back out of the structure being built
// ActionScript 3: the steps of a for-in loop, (object, index).
inline constexpr char16_t kHasNext[] = u"%hasnext";
inline constexpr char16_t kNextName[] = u"%nextname";
inline constexpr char16_t kNextValue[] = u"%nextvalue";

}  // namespace pseudo

// A Call operand of the pseudo-function `name`.
bool isPseudoCall(const Operand* operand, std::u16string_view name);
inline bool isPseudoCall(const OperandPtr& operand, std::u16string_view name) {
  return isPseudoCall(operand.get(), name);
}
// The one argument of `name`(index) when it is an unsigned integer; null
// for anything else.
const Operand* pseudoIndex(const Operand* operand, std::u16string_view name);

// The jump pseudo-statement to record index `target`, and the form that
// also holds the target's byte offset.
StatementPtr makeJump(int32_t target);
StatementPtr makeJump(int32_t target, uint32_t offset);
// The target index of a jump pseudo-statement; -1 for any other statement.
int32_t jumpTarget(const Statement& statement);
inline bool isJump(const Statement& statement) { return jumpTarget(statement) >= 0; }
// The byte offset a jump holds (0 when it holds none).
uint32_t jumpOffset(const Statement& statement);

}  // namespace orvex
