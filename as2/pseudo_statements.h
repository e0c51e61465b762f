// Statements that exist only between evaluation and the structuring
// passes: a jump that left the range being evaluated ("%jump"(target
// index)) and a change of the target clip ("%settarget"(target)). The
// passes turn every one of them into source; the class plumbing of
// compiled classes ("%extends", "%implements") is read by the class
// builder.
#pragma once

#include <cstdint>
#include <string_view>

#include "code/statement.h"

namespace orvex::as2 {

inline constexpr std::u16string_view kJump = u"%jump";
inline constexpr std::u16string_view kSetTarget = u"%settarget";
inline constexpr std::u16string_view kExtends = u"%extends";
inline constexpr std::u16string_view kImplements = u"%implements";

// A jump to record `target`, which starts at byte `offset`.
StatementPtr makeJump(int32_t target, uint32_t offset);
bool isJump(const Statement& statement);
// The target record index of a jump pseudo-statement, and its offset.
int32_t jumpTarget(const Statement& statement);
uint32_t jumpOffset(const Statement& statement);

bool isSetTarget(const Statement& statement);
// Any of the pseudo-statements above.
bool isPseudoStatement(const Statement& statement);

}  // namespace orvex::as2
