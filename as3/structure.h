// The instructions that shape control flow, evaluated into structured
// statements: conditional branches (if, else, short-circuit and
// conditional expressions, loops from backward branches), unconditional
// jumps (continue, endless loops, try/catch/finally from the exception
// ranges) and lookupswitch. Forward jumps that leave the structure being
// built stay as the call statement "%jump"(target index) for the clean-up
// passes.
#pragma once

#include <cstdint>

#include "code/operand.h"

namespace orvex {
class Statement;
}

namespace orvex::as3 {

class Context;
class Operation;
class OpLookupSwitch;

bool evaluateConditionalBranch(Context& context, const Operation& branch);
bool evaluateJump(Context& context, const Operation& jump);
bool evaluateLookupSwitch(Context& context, const OpLookupSwitch& lookupSwitch);

// The condition under which the conditional branch `opcode` is taken, its
// operands popped from the stack.
OperandPtr branchCondition(Context& context, uint8_t opcode);

// The "%jump" statement that ends `block`, or null; its target in `target`.
Statement* trailingJump(const Statement& block, int32_t& target);

// Whether a branch back to `target` leaves the structures being built: it
// lies before the current range or block, or a statement enclosing the
// block begins at or after it.
bool leavesStructure(const Context& context, int32_t target);

// Folds the assignments to temporaries that end a branch into the value
// the branch leaves: walking back from `last`, while a statement assigns a
// temporary that `value` uses once (or assigns something as plain as a
// name or a constant), the use is replaced by the assigned value and the
// statement deleted. Returns the last statement left unfolded (null when
// the walk went through the whole branch).
Statement* foldTemporaries(OperandPtr& value, Statement* last);

}  // namespace orvex::as3
