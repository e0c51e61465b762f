// resolveJumps: the forward jumps that the evaluation could not place
// ("%jump"(target)) become break, continue, else and else-if (see
// code/jump_resolution.h); a jump into the finally block of its try goes,
// and one that fits nothing stays as a comment naming its target.
#include "as3/cleanup_passes.h"
#include "code/jump_resolution.h"
#include "code/pseudo_calls.h"

namespace orvex::as3 {

namespace {

StatementPtr jumpComment(const Statement& jump) { return makeComment(String::format(u"jump %d", jumpTarget(jump))); }

// Switches are built with their breaks during evaluation; a jump right
// after a break or continue cannot run.
constexpr JumpRules kRules = {
    .breaksOutOfSwitch = true,
    .stepIsAssignment = true,
    .exitAfterExit = false,
    .elseOverContinue = false,
    .returnsPastEnd = false,
    .unresolved = jumpComment,
};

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

}  // namespace

void resolveJumps(Statement& body) {
  for (Statement* s = body.firstChild(); s;) {
    const int32_t x = jumpTarget(*s);
    if (x < 0) {
      s = s->nextInOrder(&body);
      continue;
    }
    Statement* follow = s->nextAfterSubtree(&body);
    s = dropFinallyJump(*s, x) ? follow : resolveJump(*s, body, kRules);
  }
}

}  // namespace orvex::as3
