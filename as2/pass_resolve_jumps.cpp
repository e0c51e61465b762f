// Pass 2: a walk in pre-order that turns what evaluation left behind into
// source: case chains into switches, catch type tests into typed catches,
// jump pseudo-statements into else-parts, breaks, continues and returns.
#include "as2/passes.h"
#include "as2/pseudo_statements.h"
#include "as2/structure_steps.h"

namespace orvex::as2 {

Statement* nextAfterSubtree(const Statement& s, const Statement& root) {
  for (const Statement* x = &s; x && x != &root; x = x->parent())
    if (x->next()) return x->next();
  return nullptr;
}

void resolveJumps(Statement& root) {
  Statement* s = root.firstChild();
  while (s) {
    if (s->is(StatementKind::If)) {
      if (Statement* made = switchFromChain(*s)) {
        s = made;
        continue;
      }
    } else if (s->is(StatementKind::Try)) {
      if (s->lastChild() && isJump(*s->lastChild())) s->removeChild(s->lastChild());
    } else if (s->is(StatementKind::Catch)) {
      if (Statement* again = cleanUpCatch(*s)) {
        s = again;
        continue;
      }
    } else if (isJump(*s)) {
      s = resolveJump(*s, root);
      continue;
    }
    s = s->hasChildren() ? s->firstChild() : nextAfterSubtree(*s, root);
  }
}

}  // namespace orvex::as2
