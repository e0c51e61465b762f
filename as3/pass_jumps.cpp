// resolveJumps: the forward jumps that the evaluation could not place
// ("%jump"(target)) become break, continue, else and else-if; one that
// fits none of them stays as a comment naming its target.
#include "as3/cleanup_passes.h"

namespace orvex::as3 {

namespace {

bool jumpTarget(const Statement& s, int32_t& target) {
  if (!s.isCallTo(u"%jump") || s.call()->arguments.empty() || !s.call()->arguments[0] ||
      !s.call()->arguments[0]->is(OperandKind::UnsignedInteger))
    return false;
  target = static_cast<int32_t>(s.call()->arguments[0]->unsignedValue() & 0x7FFFFFFF);
  return true;
}

bool isLoop(const Statement& s) {
  return s.is(StatementKind::While) || s.is(StatementKind::DoWhile) || s.is(StatementKind::ForIn) ||
         s.is(StatementKind::ForEachIn);
}

// A jump into the finally block of an enclosing try is the compiler's way
// out of the try; it goes. True when it was removed.
bool dropFinallyJump(Statement& jump, int32_t x) {
  for (Statement* a = jump.parent(); a; a = a->parent()) {
    if (!a->is(StatementKind::Try) && !a->is(StatementKind::Catch)) continue;
    Statement* f = a->next();
    while (f && f->is(StatementKind::Catch)) f = f->next();
    if (f && f->is(StatementKind::Finally) && f->begin == x) {
      jump.parent()->removeChild(&jump);
      return true;
    }
  }
  return false;
}

// Break (1), continue (2) or neither (0), from the enclosing loops and
// switches.
int loopExit(Statement& jump, int32_t x) {
  const Statement* before = jump.previous();
  const bool afterExit = before && (before->is(StatementKind::Break) || before->is(StatementKind::Continue));
  for (Statement* a = jump.parent(); a; a = a->parent()) {
    int kind = 0;
    if (a->is(StatementKind::Case) || a->is(StatementKind::Default)) {
      const Statement* sw = a->parent();
      if (sw && x >= sw->end) kind = 1;
    } else if (a->is(StatementKind::For)) {
      Statement* l = a->lastChild();
      if (l && x < l->end) {
        if (a->step() || l->hasChildren() || (l->previous() && l->previous()->end > x) || l == &jump ||
            !l->is(StatementKind::Assign) || afterExit)
          continue;
        a->setStep(a->unlinkChild(l));
        kind = 2;
      } else {
        kind = x < a->end ? 2 : 1;
      }
    } else if (isLoop(*a)) {
      const Statement* l = a->lastChild();
      if (l && x < l->end) continue;
      kind = x < a->end ? 2 : 1;
    } else {
      continue;
    }
    if (kind && !afterExit) return kind;
  }
  return 0;
}

}  // namespace

void resolveJumps(Statement& body) {
  for (Statement* s = body.firstChild(); s;) {
    int32_t x = 0;
    if (!jumpTarget(*s, x)) {
      s = s->nextInOrder();
      continue;
    }
    Statement* parent = s->parent();
    Statement* follow = const_cast<Statement*>(afterSubtree(*s));
    if (dropFinallyJump(*s, x)) {
      s = follow;
      continue;
    }
    if (const int kind = loopExit(*s, x)) {
      StatementPtr exit = kind == 1 ? makeBreak() : makeContinue();
      exit->begin = s->begin;
      exit->end = s->end;
      parent->insertBefore(std::move(exit), s);
      parent->removeChild(s);
      s = follow;
      continue;
    }
    const bool conditional = parent->is(StatementKind::If) || parent->is(StatementKind::ElseIf);
    if (!conditional || s->next() || !parent->parent() || parent->parent()->end < x) {
      StatementPtr note = makeComment(String::format(u"jump %d", x));
      parent->insertBefore(std::move(note), s);
      parent->removeChild(s);
      s = follow;
      continue;
    }
    Statement* h = parent->next();
    Statement* l = h;
    while (l && l->begin < x) l = l->next();
    int32_t y = 0;
    if (h && h->is(StatementKind::If) &&
        ((h->lastChild() && jumpTarget(*h->lastChild(), y) && y == x) || l == h->next())) {
      h->setKind(StatementKind::ElseIf);
    } else if (h && h != l) {
      StatementPtr e = makeElse();
      e->begin = h->begin;
      e->end = x;
      Statement* placed = parent->parent()->insertBefore(std::move(e), h);
      Statement::moveSiblings(h, l, placed, nullptr);
    }
    parent->removeChild(s);
    s = const_cast<Statement*>(afterSubtree(*parent));
  }
}

}  // namespace orvex::as3
