// The steps of the jump-resolving walk (pass 2), one file each.
#pragma once

#include "code/statement.h"

namespace orvex::as2 {

// switch_from_chain.cpp: an If that starts a chain of case tests whose
// bodies follow it becomes a Switch. Returns the Switch, or null when `s`
// starts no such chain.
Statement* switchFromChain(Statement& s);

// catch_cleanup.cpp: removes what compiled a catch block's type test and
// variable. Returns the catch to look at again (a new typed catch, or
// `k` itself), or null when nothing changed.
Statement* cleanUpCatch(Statement& k);

// jump_resolution.cpp: turns the jump pseudo-statement `j` into a break,
// continue, return or the else-part it skips. Returns the statement the
// walk below `root` goes on with.
Statement* resolveJump(Statement& j, const Statement& root);

// The statement after `s`'s subtree in pre-order below `root`: its next
// sibling, or the next sibling of the nearest ancestor that has one.
Statement* nextAfterSubtree(const Statement& s, const Statement& root);

}  // namespace orvex::as2
