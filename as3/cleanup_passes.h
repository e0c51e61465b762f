// The passes that turn an evaluated method body into source constructs,
// run in the order runCleanupPasses lists them (cleanup_passes.cpp). None
// can fail; each leaves a valid tree.
#pragma once

#include <cstdint>

#include "code/statement.h"

namespace orvex::as3 {

class AbcFile;
class Decompiler;
class MethodBody;

// pass_scopes.cpp: with blocks from "%with" ... "%popscope"; the scope
// bookkeeping of the byte code removed.
void buildScopes(Statement& body);
// pass_loops.cpp: while loops from if (c) { do { ... } while (c) }; for
// loops from an initialiser, a while and a step; for-in and for-each-in
// from "%hasnext" loops.
void buildWhileLoops(Statement& body);
void buildForLoops(Statement& body);
void buildForIn(Statement& body);
// pass_jumps.cpp: break, continue, else and else-if from "%jump".
void resolveJumps(Statement& body);
// pass_temporaries.cpp: temporaries folded into their uses, the rest
// numbered and declared.
void declareTemporaries(Statement& body);
// pass_declarations.cpp: var declarations for the activation's slots;
// the conversions the compiler added.
void declareActivationSlots(Statement& body, const MethodBody& method, const Decompiler& decompiler);
void removeRedundantCasts(Statement& body, const AbcFile& abc);

void runCleanupPasses(Statement& body, const MethodBody& method, const Decompiler& decompiler);

}  // namespace orvex::as3
