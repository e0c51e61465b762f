#include "as2/passes.h"

#include "as2/decompiler.h"
#include "code/compound_assignment.h"

namespace orvex::as2 {

void runPasses(Decompiler& decompiler) {
  Statement& root = decompiler.root();
  buildTellTargets(root);
  resolveJumps(root);
  dropForInCleanup(root);
  // With register variables kept, those below kFirstTemporary are only renumbered; otherwise
  // firstFoldable is 0 and every temporary may be folded.
  eliminateTemporaries(root, decompiler.registerLimit(), decompiler.temporaryLimit(),
                       decompiler.keepsRegisterVariables() ? Decompiler::kFirstTemporary : 0);
  flattenElseIf(root);
  joinGotoAndPlay(root);
  shortenAssignments(root);
}

}  // namespace orvex::as2
