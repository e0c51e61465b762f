// Passes 3, 5 and 6: small rewrites of single statements.
#include "as2/evaluate_helpers.h"
#include "as2/passes.h"

namespace orvex::as2 {
namespace {

// Only parents strictly below `root` count, so a for-in outside the walked tree is ignored.
bool insideForIn(const Statement& s, const Statement& root) {
  for (const Statement* p = s.parent(); p && p != &root; p = p->parent())
    if (p->is(StatementKind::ForIn)) return true;
  return false;
}

// Children of an else that form exactly one if / else if / else chain.
bool isSingleChain(const Statement& elsePart) {
  const Statement* c = elsePart.firstChild();
  if (!c || !(c->is(StatementKind::If) || c->is(StatementKind::ElseIf))) return false;
  // Any run of else-ifs may follow; the first other child must be an Else and must also be the
  // last. Example: If, ElseIf, Else gives true; If followed by a call gives false.
  for (c = c->next(); c; c = c->next()) {
    if (c->is(StatementKind::ElseIf)) continue;
    return c->is(StatementKind::Else) && !c->next();
  }
  return true;
}

}  // namespace

void dropForInCleanup(Statement& root) {
  Statement* s = root.firstChild();
  while (s) {
    // The successor is taken before `s` may be removed, since a removed statement can no longer
    // lead the walk on.
    Statement* next = s->nextInOrder(&root);
    if (s->is(StatementKind::DoWhile) && !s->hasChildren() && s->next() && s->next()->is(StatementKind::Return) &&
        insideForIn(*s, root)) {
      next = s->next();
      s->parent()->removeChild(s);
    }
    s = next;
  }
}

void flattenElseIf(Statement& root) {
  Statement* s = root.firstChild();
  while (s) {
    if (s->is(StatementKind::Else) && isSingleChain(*s)) {
      Statement* first = s->firstChild();
      // The first child becomes an else-if, all the children move in front of the else, and the
      // emptied else is removed. Resuming at `first` lets an else nested inside the moved chain be
      // flattened too.
      first->setKind(StatementKind::ElseIf);
      Statement::moveSiblings(first, nullptr, s->parent(), s);
      s->parent()->removeChild(s);
      s = first;
      continue;
    }
    s = s->nextInOrder(&root);
  }
}

void joinGotoAndPlay(Statement& root) {
  Statement* s = root.firstChild();
  while (s) {
    // Only a gotoAndStop called through a plain identifier is renamed; a call through another kind
    // of callee is left alone.
    if (s->is(StatementKind::CallStmt) && calleeText(*s) == u"play" && s->previous() &&
        s->previous()->is(StatementKind::CallStmt) && calleeText(*s->previous()) == u"gotoAndStop" &&
        s->previous()->call()->callee->is(OperandKind::Identifier)) {
      s->previous()->call()->callee = makeIdentifier(u"gotoAndPlay", NameRole::FunctionName);
      // The successor is taken before `s` is removed, skipping its subtree.
      Statement* next = s->nextAfterSubtree(&root);
      s->parent()->removeChild(s);
      s = next;
      continue;
    }
    s = s->nextInOrder(&root);
  }
}

}  // namespace orvex::as2
