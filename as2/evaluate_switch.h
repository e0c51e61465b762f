// A switch found while evaluating: compiled, a switch is a chain of ifs
// that compare one subject with each case value and jump to the case
// bodies, which follow one another; the first forward jump after them (a
// break) reveals the chain.
#pragma once

#include <cstdint>

#include "as2/context.h"
#include "as2/task.h"

namespace orvex::as2 {

// Looks for a case chain among the children of the current statement that
// the forward jump to `target` closes. When one is found, builds the
// Switch (evaluating the case bodies not yet evaluated), sets the next
// index to `target` and sets `built`. A case body that fails to evaluate
// fails the task.
Task buildSwitchAtJump(Context& context, int32_t target, bool& built);

}  // namespace orvex::as2
