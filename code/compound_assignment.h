// x = x op y written the short way: x++, x--, x op= y (they compile alike).
#pragma once

#include "code/statement.h"

namespace orvex {

// The expression statement for the assignment `s`, or null when `s` is
// no such assignment. Takes the right operand out of `s`.
StatementPtr compoundOf(Statement& s);

// Writes every such assignment below `root` the short way, the steps of
// for loops too (not inside function bodies).
void shortenAssignments(Statement& root);

}  // namespace orvex
