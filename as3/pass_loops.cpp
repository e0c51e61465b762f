// buildWhileLoops, buildForLoops and buildForIn: the loop forms the
// compiler flattened.
#include <algorithm>

#include "as3/cleanup_passes.h"
#include "code/for_loops.h"
#include "code/pseudo_calls.h"

namespace orvex::as3 {

namespace {

// A "%jump" inside `loop` to an index in [from, to).
bool jumpsInto(const Statement& loop, int32_t from, int32_t to) {
  const Statement* stop = loop.nextAfterSubtree();
  for (const Statement* s = loop.firstChild(); s && s != stop; s = s->nextInOrder()) {
    const int32_t t = jumpTarget(*s);
    if (t >= 0 && t >= from && t < to) return true;
  }
  return false;
}

}  // namespace

void buildWhileLoops(Statement& body) {
  // if (c) { do { ... } while (c) } is how a while loop that tests first
  // comes out of the evaluation.
  for (Statement* s = body.firstChild(); s; s = s->nextInOrder()) {
    Statement* loop = s->firstChild();
    if (!s->is(StatementKind::If) || !loop || loop->next() || !loop->is(StatementKind::DoWhile) || !s->condition() ||
        !loop->condition() || !s->condition()->equals(*loop->condition()))
      continue;
    Statement* next = s->next();
    if (next && (next->is(StatementKind::Else) || next->is(StatementKind::ElseIf))) continue;
    s->setKind(StatementKind::While);
    Statement::moveSiblings(loop->firstChild(), nullptr, s, loop);
    s->begin = std::min(s->begin, loop->begin);
    s->removeChild(loop);
  }
}

void buildForLoops(Statement& body) {
  for (Statement* w = body.firstChild(); w; w = w->nextInOrder()) {
    if (!w->is(StatementKind::While) || !formsForLoop(w->previous(), *w, false)) continue;
    // Jumps to the code between the step and the loop's end (its test)
    // keep the step in the body.
    if (jumpsInto(*w, w->lastChild()->end, w->end)) continue;
    makeForLoop(*w);
  }
}

void buildForIn(Statement& body) {
  int counter = 0;
  for (Statement* w = body.firstChild(); w; w = w->nextInOrder()) {
    if (!w->is(StatementKind::While) || !isPseudoCall(w->condition(), pseudo::kHasNext)) continue;
    const auto& args = w->condition()->call()->arguments;
    if (args.empty() || !args[0]) continue;
    OperandPtr object = args[0]->clone();
    OperandPtr variable;
    bool eachIn = false, known = false, declare = false;
    Statement* first = w->firstChild();
    if (first && first->is(StatementKind::Assign) && first->target() &&
        (isPseudoCall(first->value(), pseudo::kNextName) || isPseudoCall(first->value(), pseudo::kNextValue))) {
      eachIn = isPseudoCall(first->value(), pseudo::kNextValue);
      known = true;
      variable = first->target()->clone();
      w->removeChild(first);
    } else {
      variable = makeIdentifier(String::format(u"__prop%d", ++counter), NameRole::LocalName);
      declare = true;
    }
    // Uses of the current name or value inside the loop become the variable.
    const Statement* stop = w->nextAfterSubtree();
    std::vector<Operand*> calls;
    for (Statement* s = w->firstChild(); s && s != stop; s = s->nextInOrder()) {
      calls.clear();
      s->collect(maskOf(OperandKind::Call), calls);
      for (Operand* c : calls) {
        const bool name = isPseudoCall(c, pseudo::kNextName);
        if (!name && !isPseudoCall(c, pseudo::kNextValue)) continue;
        const auto& a = c->call()->arguments;
        if (a.empty() || !a[0] || !a[0]->equals(*object)) continue;
        eachIn = !name;
        known = true;
        c->assignFrom(*variable);
      }
    }
    (void)known;
    StatementPtr loop = eachIn ? makeForEachIn(std::move(variable), std::move(object), declare)
                               : makeForIn(std::move(variable), std::move(object), declare);
    loop->begin = w->begin;
    loop->end = w->end;
    Statement::moveSiblings(w->firstChild(), nullptr, loop.get(), nullptr);
    Statement* parent = w->parent();
    Statement* placed = parent->insertBefore(std::move(loop), w);
    parent->removeChild(w);
    w = placed;
  }
}

}  // namespace orvex::as3
