// buildForLoops and buildForIn: the loop forms the compiler flattened.
#include <algorithm>

#include "as3/cleanup_passes.h"

namespace orvex::as3 {

namespace {

const Operand* assignedTarget(const Statement* s) {
  if (!s) return nullptr;
  if (s->is(StatementKind::Assign)) return s->target();
  if (s->is(StatementKind::VarDecl)) return s->name();
  return nullptr;
}

// A "%jump" inside `loop` to an index in [from, to).
bool jumpsInto(const Statement& loop, int32_t from, int32_t to) {
  const Statement* stop = afterSubtree(loop);
  for (const Statement* s = loop.firstChild(); s && s != stop; s = s->nextInOrder()) {
    if (s->isCallTo(u"%jump") && !s->call()->arguments.empty() && s->call()->arguments[0] &&
        s->call()->arguments[0]->is(OperandKind::UnsignedInteger)) {
      const auto t = static_cast<int64_t>(s->call()->arguments[0]->unsignedValue());
      if (t >= from && t < to) return true;
    }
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
  buildWhileLoops(body);
  for (Statement* w = body.firstChild(); w; w = w->nextInOrder()) {
    if (!w->is(StatementKind::While)) continue;
    Statement* p = w->previous();
    Statement* l = w->lastChild();
    const Operand* init = assignedTarget(p);
    if (!init || !l || l == w->firstChild() || !l->is(StatementKind::Assign) || !l->target() ||
        !l->target()->equals(*init))
      continue;
    if (jumpsInto(*w, l->end, w->end)) continue;
    Statement* parent = w->parent();
    const int32_t begin = p->begin;
    StatementPtr initStatement = parent->unlinkChild(p);
    StatementPtr step = w->unlinkChild(l);
    StatementPtr loop = makeFor(std::move(w->condition()), std::move(initStatement), std::move(step));
    loop->begin = begin;
    loop->end = w->end;
    Statement::moveSiblings(w->firstChild(), nullptr, loop.get(), nullptr);
    Statement* placed = parent->insertBefore(std::move(loop), w);
    parent->removeChild(w);
    w = placed;
  }
}

void buildForIn(Statement& body) {
  int counter = 0;
  for (Statement* w = body.firstChild(); w; w = w->nextInOrder()) {
    if (!w->is(StatementKind::While) || !isPseudoCall(w->condition(), u"%hasnext")) continue;
    const auto& args = w->condition()->call()->arguments;
    if (args.empty() || !args[0]) continue;
    OperandPtr object = args[0]->clone();
    OperandPtr variable;
    bool eachIn = false, known = false, declare = false;
    Statement* first = w->firstChild();
    if (first && first->is(StatementKind::Assign) && first->target() &&
        (isPseudoCall(first->value(), u"%nextname") || isPseudoCall(first->value(), u"%nextvalue"))) {
      eachIn = isPseudoCall(first->value(), u"%nextvalue");
      known = true;
      variable = first->target()->clone();
      w->removeChild(first);
    } else {
      variable = makeIdentifier(String::format(u"__prop%d", ++counter), NameRole::LocalName);
      declare = true;
    }
    // Uses of the current name or value inside the loop become the variable.
    const Statement* stop = afterSubtree(*w);
    std::vector<Operand*> calls;
    for (Statement* s = w->firstChild(); s && s != stop; s = s->nextInOrder()) {
      calls.clear();
      s->collect(maskOf(OperandKind::Call), calls);
      for (Operand* c : calls) {
        const bool name = isPseudoCall(c, u"%nextname");
        if (!name && !isPseudoCall(c, u"%nextvalue")) continue;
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
