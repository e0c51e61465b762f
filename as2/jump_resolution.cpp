// A jump that left the range it was evaluated in: out of a loop it is a
// break or continue, at the end of a then-part it skips the else-part, and
// anywhere else it leaves the script.
#include "as2/pseudo_statements.h"
#include "as2/structure_steps.h"

namespace orvex::as2 {
namespace {

struct LoopExit {
  Statement* loop = nullptr;
  bool isContinue = false;
};

// Climbs from `parent` to the loop the jump to `target` leaves (a target
// at or after the loop's end) or continues (a target after its body). A for loop whose step is still its last child takes that
// statement as its step when the jump goes there.
LoopExit enclosingLoop(Statement* parent, int32_t target) {
  for (Statement* s = parent; s; s = s->parent()) {
    Statement* last = s->lastChild();
    switch (s->kind()) {
      case StatementKind::For:
        if (!last) break;
        if (last->end <= target) return {s, target < s->end};
        if (!s->step() && !last->hasChildren() && (!last->previous() || last->previous()->end <= target)) {
          s->setStep(s->unlinkChild(last));
          return {s, true};
        }
        break;
      case StatementKind::DoWhile:
      case StatementKind::While:
      case StatementKind::ForIn:
        // Past the loop it leaves it; past the body it goes on with the next
        // round.
        if (last ? last->end <= target : s->end <= target) return {s, target < s->end};
        break;
      default: break;
    }
  }
  return {};
}

// Replaces `j` by `by` and gives the walk's next statement.
Statement* replaceJump(Statement& j, StatementPtr by, const Statement& root) {
  by->begin = j.begin;
  by->end = j.end;
  Statement& parent = *j.parent();
  Statement* made = parent.insertBefore(std::move(by), &j);
  parent.removeChild(&j);
  return nextAfterSubtree(*made, root);
}

bool isBreakOrContinue(const Statement* s) {
  return s && (s->is(StatementKind::Break) || s->is(StatementKind::Continue));
}

}  // namespace

Statement* resolveJump(Statement& j, const Statement& root) {
  const int32_t target = jumpTarget(j);
  Statement* parent = j.parent();
  const LoopExit loop = enclosingLoop(parent, target);
  auto loopJump = [&loop] { return loop.isContinue ? makeContinue() : makeBreak(); };
  const bool closesThenPart = (parent->is(StatementKind::If) || parent->is(StatementKind::ElseIf)) &&
                              parent->lastChild() == &j && parent->parent() && target <= parent->parent()->end;
  // if (a) { ...; continue; } rest, directly in the loop, with the continue
  // landing after the rest: written so, it is an if/else.
  const bool elseRatherThanContinue = closesThenPart && loop.loop && loop.isContinue && parent->next() &&
                                      loop.loop == parent->parent() && target >= loop.loop->lastChild()->end;
  if (loop.loop && !isBreakOrContinue(j.previous()) && !elseRatherThanContinue) return replaceJump(j, loopJump(), root);
  // if (c) { return; } rest, at the end of the script: a then-part of
  // nothing but the jump is read as the jump, not as an empty if.
  const bool leavesScript = !loop.loop && target >= root.end && !j.previous();

  if (closesThenPart && !leavesScript) {
    Statement& list = *parent->parent();
    parent->removeChild(&j);
    Statement* n = parent->next();
    if (n) {
      Statement* f = n;
      while (f && f->begin < target) f = f->next();
      const bool nJumpsThere = n->lastChild() && isJump(*n->lastChild()) && jumpTarget(*n->lastChild()) == target;
      if (n->is(StatementKind::If) && (nJumpsThere || f == n->next())) {
        n->setKind(StatementKind::ElseIf);
      } else if (n != f) {
        StatementPtr owned = makeElse();
        owned->begin = n->begin;
        owned->end = target;
        Statement* elsePart = list.insertBefore(std::move(owned), n);
        Statement::moveSiblings(n, f, elsePart, nullptr);
      }
    }
    return nextAfterSubtree(*parent, root);
  }
  if (loop.loop) return replaceJump(j, loopJump(), root);
  // Past the end of the code it leaves the script; anywhere else it goes
  // where no statement of the language can: say so.
  if (target >= root.end) return replaceJump(j, makeReturn(nullptr), root);
  return replaceJump(j, makeComment(String::format(u"jump to 0x%04X", jumpOffset(j))), root);
}

}  // namespace orvex::as2
