// The jumps that evaluation could not place: where a forward jump leaves
// the range being built, evaluation leaves the pseudo-statement "%jump"
// (code/pseudo_calls.h), and the decompilers' passes resolve each one
// here. Out of a loop a jump is a break or a continue (and a jump to a for
// loop's last statement makes that statement the loop's step); at the end
// of a then-part it skips the code after the if, which becomes the
// else-part (or, for an if right after, makes it an else-if). The two
// decompilers differ in a few answers, which they pass in as rules.
#pragma once

#include "code/statement.h"

namespace orvex {

struct JumpRules {
  // A jump past the end of the switch whose case holds it is a break
  // (where switches are built before their jumps are resolved).
  bool breaksOutOfSwitch = false;
  // Only an assignment can become a for loop's step.
  bool stepIsAssignment = false;
  // A jump right after a break or continue still leaves its loop, unless
  // it ends a then-part; without this rule such a jump is never a loop
  // exit (it cannot run).
  bool exitAfterExit = false;
  // if (a) { ...; continue; } rest, right in the loop, with the continue
  // landing after the rest: the continue skips the rest, an else-part.
  bool elseOverContinue = false;
  // A jump to the end of the code or past it leaves the code: a return
  // (and a then-part of nothing but that jump is the return, not an if).
  bool returnsPastEnd = false;
  // The statement that stands for a jump none of the above fits (a
  // comment naming its target); it takes its code range from the jump.
  StatementPtr (*unresolved)(const Statement& jump) = nullptr;
};

// Resolves the jump pseudo-statement `jump`, which lies below `root`.
// Returns the statement after it in pre-order below `root`, where a walk
// goes on.
Statement* resolveJump(Statement& jump, const Statement& root, const JumpRules& rules);

}  // namespace orvex
