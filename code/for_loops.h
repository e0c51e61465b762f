// for loops back from their compiled form: for (init; c; step) { body }
// compiles as init; while (c) { body; step }, so a loop whose last
// statement assigns the variable that the statement before the loop sets
// is read as the for loop it was.
#pragma once

#include "code/statement.h"

namespace orvex {

// Whether `init` (the statement before `loop`, a While or the If of a
// loop's condition) and the loop's last statement are such an init and
// step. With `stepMayBeWholeBody` false the loop needs a statement besides
// the step.
bool formsForLoop(const Statement* init, const Statement& loop, bool stepMayBeWholeBody);

// Makes `loop` a For in place, its previous sibling the init and its last
// statement the step; it then begins where the init did.
void makeForLoop(Statement& loop);

}  // namespace orvex
