// The class plumbing of compiled classes outside a class: ActionExtends
// and ActionImplementsOp have no syntax of their own, so in a frame or
// handler script they are kept as comments.
#pragma once

#include "code/statement.h"

namespace orvex::as2 {

// Replaces every "%extends" and "%implements" pseudo-statement below
// `root`, in function bodies too, by a comment that says what it did.
void commentClassPlumbing(Statement& root);

}  // namespace orvex::as2
