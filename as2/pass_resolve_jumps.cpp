// Pass 2: a walk in pre-order that turns what evaluation left behind into
// source: case chains into switches, catch type tests into typed catches,
// jump pseudo-statements into else-parts, breaks, continues and returns
// (code/jump_resolution.h).
#include "as2/passes.h"
#include "as2/structure_steps.h"
#include "code/jump_resolution.h"
#include "code/pseudo_calls.h"

namespace orvex::as2 {
namespace {

// A jump that goes where no statement can: said so, with its byte offset.
StatementPtr jumpComment(const Statement& jump) {
  StatementPtr comment = makeComment(String::format(u"jump to 0x%04X", jumpOffset(jump)));
  comment->begin = jump.begin;
  comment->end = jump.end;
  return comment;
}

// Switches are built from their case chains during this walk, after the
// jumps inside them have been seen; a loop's step can be any statement.
constexpr JumpRules kRules = {
    .breaksOutOfSwitch = false,
    .stepIsAssignment = false,
    .exitAfterExit = true,
    .elseOverContinue = true,
    .returnsPastEnd = true,
    .unresolved = jumpComment,
};

}  // namespace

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
      s = resolveJump(*s, root, kRules);
      continue;
    }
    s = s->nextInOrder(&root);
  }
}

}  // namespace orvex::as2
