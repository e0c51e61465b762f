// The structuring passes that run after evaluation over the root of a
// script or function body, in the order runPasses lists them. Each pass
// walks the tree without recursion (byte code can nest thousands deep).
#pragma once

#include <cstdint>

#include "code/statement.h"

namespace orvex::as2 {

class Decompiler;

// Runs every pass below, in order, over the decompiler's root.
void runPasses(Decompiler& decompiler);

// 1. "%settarget" pseudo-statements become tellTarget blocks.
void buildTellTargets(Statement& root);
// 2. Jumps left by evaluation become else-parts, breaks, continues and
// returns; case chains become switches; catch blocks lose the code that
// compiled their type test.
void resolveJumps(Statement& root);
// 3. The loops that empty the stack of a for-in before a return.
void dropForInCleanup(Statement& root);
// 4. Temporaries read once are folded into their use; those left are
// numbered 1, 2, 3 ... Register variables are numbered below
// `registerLimit`, other temporaries from 256 to below `temporaryLimit`;
// those below `firstFoldable` (the register variables of a function) are
// only numbered.
void eliminateTemporaries(Statement& root, int32_t registerLimit, int32_t temporaryLimit, int32_t firstFoldable);
// 5. else { if ... } becomes else if.
void flattenElseIf(Statement& root);
// 6. gotoAndStop(); play(); becomes gotoAndPlay().
void joinGotoAndPlay(Statement& root);
// 7. x = x + 1 becomes x++ and x = x * y becomes x *= y:
// shortenAssignments (code/compound_assignment.h).

}  // namespace orvex::as2
