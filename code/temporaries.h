// Temporaries: the numbered variables (__u1, __u2, ...) that evaluation
// keeps values in, so that side effects stay in the order of the byte
// code. Both decompilers fold most of them back into the places that read
// them, each by rules that follow how its byte code keeps values; these
// are the steps of that folding they share.
#pragma once

#include "code/statement.h"

namespace orvex {

// The temporary that `s` defines: the target of an assignment to one, and
// with `declarations` also the name of a var declaration of one; null for
// any other statement.
Operand* definedTemporary(Statement& s, bool declarations);

// A statement that evaluates `value` for its side effects alone: a call
// statement for a call, an expression statement for anything else.
StatementPtr effectStatement(OperandPtr value);

// Takes the value out of `definition`, which defines a temporary that
// nothing reads, and returns what has to stay of it: a statement with the
// definition's code range for the side effects of the value; null when the
// value has none.
StatementPtr effectsOfUnread(Statement& definition);

// Puts a copy of `value` in place of every `temporary` inside `within`
// (an operand, or a statement's own operands).
void replaceTemporary(Operand& within, const Operand& temporary, const Operand& value);
void replaceTemporary(Statement& within, const Operand& temporary, const Operand& value);

}  // namespace orvex
