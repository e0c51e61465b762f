/*
 * Runs the clean-up passes over an evaluated body in a fixed order: scopes and loops first, jumps
 * next, then for-in, declarations, casts and assignments last.
 */
#include "as3/cleanup_passes.h"

#include "as3/decompiler.h"
#include "code/compound_assignment.h"

namespace orvex::as3 {

void runCleanupPasses(Statement& body, const MethodBody& method, const Decompiler& decompiler) {
  buildScopes(body);
  buildWhileLoops(body);
  buildForLoops(body);
  resolveJumps(body);
  buildForIn(body);
  declareTemporaries(body);
  declareActivationSlots(body, method, decompiler);
  removeRedundantCasts(body, decompiler.abc());
  shortenAssignments(body);
}

}  // namespace orvex::as3
