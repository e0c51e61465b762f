/*
 * Recognises and builds for loops: formsForLoop checks that the statement before a loop declares
 * or assigns a variable that the loop's last statement assigns again, and makeForLoop then moves
 * those two statements into the loop as its init and step.
 */
#include "code/for_loops.h"

namespace orvex {
namespace {

// The variable a VarDecl declares or an Assign assigns.
const Operand* assignedVariable(const Statement* s) {
  if (!s) return nullptr;
  if (s->is(StatementKind::VarDecl)) return s->name();
  if (s->is(StatementKind::Assign)) return s->target();
  return nullptr;
}

}  // namespace

bool formsForLoop(const Statement* init, const Statement& loop, bool stepMayBeWholeBody) {
  const Operand* variable = assignedVariable(init);
  const Statement* step = loop.lastChild();
  return variable && step && (stepMayBeWholeBody || step != loop.firstChild()) && step->is(StatementKind::Assign) &&
         step->target() && step->target()->equals(*variable);
}

void makeForLoop(Statement& loop) {
  // Needs a previous sibling and a last child, which a true result from formsForLoop ensures.
  StatementPtr init = loop.parent()->unlinkChild(loop.previous());
  StatementPtr step = loop.unlinkChild(loop.lastChild());
  loop.setKind(StatementKind::For);
  loop.setInit(std::move(init));
  loop.setStep(std::move(step));
  loop.begin = loop.init()->begin;
}

}  // namespace orvex
