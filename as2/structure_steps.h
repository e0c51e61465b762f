// The steps of the jump-resolving walk (pass 2) that only ActionScript 2
// needs, one file each.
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

}  // namespace orvex::as2
