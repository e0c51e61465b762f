#include "code/jump_resolution.h"

#include "code/pseudo_calls.h"

namespace orvex {
namespace {

struct LoopExit {
  Statement* loop = nullptr;  // the loop (or switch) the jump leaves or continues
  bool isContinue = false;
};

// A for loop whose last statement still has no children and is not the
// jump takes that statement as its step when the jump lands on it.
bool takesStep(const Statement& loop, const Statement& last, const Statement& jump, int32_t target,
               const JumpRules& rules) {
  return !loop.step() && !last.hasChildren() && (!last.previous() || last.previous()->end <= target) &&
         &last != &jump && (!rules.stepIsAssignment || last.is(StatementKind::Assign));
}

// Climbs from the jump to the loop it leaves (a target at or after the
// loop's last statement's end, before the loop's end: a continue; past
// it: a break).
LoopExit findLoopExit(Statement& jump, int32_t target, const JumpRules& rules) {
  for (Statement* a = jump.parent(); a; a = a->parent()) {
    if (a->is(StatementKind::Case) || a->is(StatementKind::Default)) {
      Statement* switchStatement = a->parent();
      if (rules.breaksOutOfSwitch && switchStatement && target >= switchStatement->end) return {switchStatement, false};
      continue;
    }
    if (!a->isLoop()) continue;
    // The jump lies inside, so the loop has a last statement.
    Statement* last = a->lastChild();
    if (last->end <= target) return {a, target < a->end};
    if (a->is(StatementKind::For) && takesStep(*a, *last, jump, target, rules)) {
      a->setStep(a->unlinkChild(last));
      return {a, true};
    }
  }
  return {};
}

bool isBreakOrContinue(const Statement* s) {
  return s && (s->is(StatementKind::Break) || s->is(StatementKind::Continue));
}

// Puts `by` in the place of `jump`; returns the statement after it.
Statement* replaceJump(Statement& jump, StatementPtr by, const Statement& root) {
  Statement& parent = *jump.parent();
  Statement* made = parent.insertBefore(std::move(by), &jump);
  parent.removeChild(&jump);
  return made->nextAfterSubtree(&root);
}

Statement* replaceJumpKeepingRange(Statement& jump, StatementPtr by, const Statement& root) {
  by->begin = jump.begin;
  by->end = jump.end;
  return replaceJump(jump, std::move(by), root);
}

// The jump ends the then-part `ifStatement` and lands at `target`: the
// statements after the if that begin before the target are its else-part;
// an if right after it, that jumps there too or is all of them, becomes an
// else-if.
void skipAsElse(Statement& ifStatement, int32_t target) {
  Statement* n = ifStatement.next();
  if (!n) return;
  Statement* f = n;
  while (f && f->begin < target) f = f->next();
  const bool nJumpsThere = n->lastChild() && jumpTarget(*n->lastChild()) == target;
  if (n->is(StatementKind::If) && (nJumpsThere || f == n->next())) {
    n->setKind(StatementKind::ElseIf);
  } else if (n != f) {
    StatementPtr owned = makeElse();
    owned->begin = n->begin;
    owned->end = target;
    Statement* elsePart = ifStatement.parent()->insertBefore(std::move(owned), n);
    Statement::moveSiblings(n, f, elsePart, nullptr);
  }
}

}  // namespace

Statement* resolveJump(Statement& jump, const Statement& root, const JumpRules& rules) {
  const int32_t target = jumpTarget(jump);
  Statement* parent = jump.parent();
  const bool afterExit = isBreakOrContinue(jump.previous());
  const LoopExit loop = afterExit && !rules.exitAfterExit ? LoopExit{} : findLoopExit(jump, target, rules);
  auto loopJump = [&loop] { return loop.isContinue ? makeContinue() : makeBreak(); };
  const bool closesThenPart = (parent->is(StatementKind::If) || parent->is(StatementKind::ElseIf)) &&
                              parent->lastChild() == &jump && parent->parent() && target <= parent->parent()->end;
  const bool elseRatherThanContinue = rules.elseOverContinue && closesThenPart && loop.loop && loop.isContinue &&
                                      parent->next() && loop.loop == parent->parent() &&
                                      target >= loop.loop->lastChild()->end;
  if (loop.loop && !afterExit && !elseRatherThanContinue) return replaceJumpKeepingRange(jump, loopJump(), root);
  // if (c) { return; } rest, at the end of the code: a then-part of
  // nothing but the jump is read as the jump, not as an empty if.
  const bool leavesCode = rules.returnsPastEnd && !loop.loop && target >= root.end && !jump.previous();
  if (closesThenPart && !leavesCode) {
    parent->removeChild(&jump);
    skipAsElse(*parent, target);
    return parent->nextAfterSubtree(&root);
  }
  if (loop.loop) return replaceJumpKeepingRange(jump, loopJump(), root);
  if (rules.returnsPastEnd && target >= root.end) return replaceJumpKeepingRange(jump, makeReturn(nullptr), root);
  return replaceJump(jump, rules.unresolved(jump), root);
}

}  // namespace orvex
