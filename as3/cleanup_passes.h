// The passes that turn an evaluated method body into source constructs,
// run in this order by runCleanupPasses:
//   buildScopes            with blocks; scope bookkeeping removed
//   buildForLoops          for loops from an initialiser, a while and a step
//   resolveJumps           break, continue, else and else-if from "%jump"
//   buildForIn             for-in and for-each-in from "%hasnext" loops
//   declareTemporaries     temporaries folded into their uses, the rest declared
//   declareActivationSlots var declarations for the activation's slots
//   removeRedundantCasts   conversions the compiler added
//   shortenAssignments     x = x + 1 as x++, x = x op y as x op= y
// None can fail; each leaves a valid tree.
#pragma once

#include <cstdint>

#include "code/statement.h"

namespace orvex::as3 {

class AbcFile;
class Decompiler;
class MethodBody;

void buildScopes(Statement& body);
void buildForLoops(Statement& body);
void resolveJumps(Statement& body);
void buildForIn(Statement& body);
void declareTemporaries(Statement& body, int32_t temporaryCount);
void declareActivationSlots(Statement& body, const MethodBody& method, const Decompiler& decompiler);
void removeRedundantCasts(Statement& body, const AbcFile& abc);
void shortenAssignments(Statement& body);

void runCleanupPasses(Statement& body, const MethodBody& method, const Decompiler& decompiler);

// The statement that follows `s` and everything inside it in pre-order.
inline const Statement* afterSubtree(const Statement& s) {
  for (const Statement* up = &s; up; up = up->parent())
    if (up->next()) return up->next();
  return nullptr;
}

// A call statement or call operand of the pseudo-function `name`.
bool isPseudoCall(const Operand* op, std::u16string_view name);
inline bool isPseudoCall(const OperandPtr& op, std::u16string_view name) { return isPseudoCall(op.get(), name); }

}  // namespace orvex::as3
