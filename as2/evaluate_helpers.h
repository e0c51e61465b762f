// Pieces that several action families share: names from strings, member
// access, counted pops and result temporaries.
#pragma once

#include <cstdint>
#include <vector>

#include "as2/action_record.h"
#include "as2/context.h"
#include "code/operand.h"

namespace orvex::as2 {

// A StringLiteral holding a valid identifier becomes an Identifier of
// `role`; anything else is returned unchanged.
OperandPtr asName(OperandPtr operand, NameRole role);

// object.name as byte code looks a member up: a string object that is a
// valid identifier is a name (any other string is looked up with eval()),
// and name chains such as a.b.c become one dotted Identifier. A name that
// is not a valid identifier is indexed: object["1c"].
OperandPtr memberAccess(OperandPtr object, OperandPtr name, bool isMethod);

// Pops a count (of arguments, elements, pairs) that must be a constant.
// False, after recording why, when it is not, or when it asks for far more
// entries than the stack holds.
bool popCount(Context& context, const ActionRecord& record, int32_t& count);

// Stores `expression` (a call, new or delete) into a fresh temporary
// declared at once, and pushes the temporary: the order of side effects
// stays that of the byte code.
void pushThroughTemporary(Context& context, OperandPtr expression);

// The callee text of a call statement ("" when the callee is no name).
std::u16string_view calleeText(const Statement& call);

}  // namespace orvex::as2
