// declareTemporaries: a temporary that is read once, by the statement that
// runs right after it is set, takes the place of its value there; one that
// is never read leaves only the side effects of its value. The rest are
// renumbered in order of appearance and declared with var, typed when
// every assignment converts to one type.
#include <map>
#include <vector>

#include "as3/cleanup_passes.h"
#include "code/operator_table.h"
#include "code/temporaries.h"

namespace orvex::as3 {

namespace {

constexpr OperandMask kTemporary = maskOf(OperandKind::Temporary);

bool definesTemporary(Statement& s) { return definedTemporary(s, false) != nullptr; }

// Occurrences of each temporary among a statement's operands; the target
// of an assignment to a temporary is its definition, not a use.
void countUses(Statement& s, std::map<int32_t, int32_t>& uses, int32_t sign) {
  std::vector<Operand*> found;
  s.collect(kTemporary, found);
  const Operand* definition = definedTemporary(s, false);
  for (const Operand* t : found)
    if (t != definition) uses[t->temporaryNumber()] += sign;
}

bool inCallee(Statement& n, const Operand& t) {
  if (n.is(StatementKind::CallStmt) && n.call() && n.call()->callee && n.call()->callee->count(t) > 0) return true;
  std::vector<Operand*> calls;
  n.collect(maskOf(OperandKind::Call), calls);
  for (const Operand* c : calls)
    if (c->call()->callee && c->call()->callee->count(t) > 0) return true;
  return false;
}

// Loops test their condition again after the body: a value cannot move
// into it.
bool isLoopHead(const Statement& s) {
  return s.is(StatementKind::While) || s.is(StatementKind::DoWhile) || s.is(StatementKind::For);
}

// Whether the value v of temporary t can move into n, the statement after
// its definition.
bool canFold(Statement& n, const Operand& t, const Operand& v) {
  if (isLoopHead(n) || n.is(StatementKind::Try)) return false;
  if (definesTemporary(n) && n.target()->equals(t)) return false;
  if (n.count(t) != 1) return false;
  if (v.isAnyOf(kLiteralConstants)) return !inCallee(n, t);
  if (v.isAnyOf(maskOf(OperandKind::Identifier, OperandKind::Temporary))) return true;
  if (v.hasSideEffects() && n.find(t) != 0) return false;
  if (v.isAnyOf(maskOf(OperandKind::ObjectLiteral, OperandKind::ArrayLiteral, OperandKind::FunctionLiteral)))
    return !inCallee(n, t);
  return true;
}

// From the last definition to the first: one nothing reads goes (keeping
// the side effects of its value), one read once by the next statement
// moves into it.
void fold(Statement& body) {
  std::vector<Statement*> order;
  for (Statement* s = body.firstChild(); s; s = s->nextInOrder()) order.push_back(s);
  std::map<int32_t, int32_t> uses;
  for (Statement* s : order) countUses(*s, uses, 1);

  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Statement* q = *it;
    if (!definesTemporary(*q) || !q->value() || q->hasChildren()) continue;
    const Operand& t = *q->target();
    const int32_t number = t.temporaryNumber();
    if (q->value()->count(t) > 0) continue;
    Statement* parent = q->parent();
    if (uses[number] == 0) {
      countUses(*q, uses, -1);
      if (StatementPtr kept = effectsOfUnread(*q)) countUses(*parent->insertBefore(std::move(kept), q), uses, 1);
      parent->removeChild(q);
      continue;
    }
    Statement* n = q->next();
    if (!n || uses[number] != 1 || !canFold(*n, t, *q->value())) continue;
    countUses(*q, uses, -1);
    countUses(*n, uses, -1);
    const OperandPtr temporary = t.clone();
    replaceTemporary(*n, *temporary, *q->value());
    countUses(*n, uses, 1);
    parent->removeChild(q);
  }
}

// Where each temporary is first used, under its new number.
using FirstUses = std::vector<std::pair<int32_t, Statement*>>;

// Numbers the temporaries 1, 2, 3 ... in order of appearance, function
// bodies included.
FirstUses renumber(Statement& body) {
  std::map<int32_t, int32_t> renumbered;
  FirstUses firstUse;
  std::vector<Operand*> found;
  for (Statement* s = body.firstChild(); s; s = s->nextInOrder()) {
    found.clear();
    s->collect(kTemporary, found);
    for (Operand* t : found) {
      auto [entry, inserted] =
          renumbered.emplace(t->temporaryNumber(), static_cast<int32_t>(renumbered.size()) + 1);
      if (inserted) firstUse.emplace_back(entry->second, s);
    }
  }
  if (renumbered.empty()) return firstUse;
  std::vector<Statement*> all;
  for (Statement* s = body.firstChild(); s; s = s->nextInOrder()) all.push_back(s);
  for (Statement* s : all) {
    found.clear();
    s->collect(kTemporary, found);
    for (Operand* t : found) {
      auto entry = renumbered.find(t->temporaryNumber());
      if (entry != renumbered.end()) t->assignFrom(*makeTemporary(entry->second));
    }
  }
  return firstUse;
}

// The type of each temporary: the one type every assignment converts to;
// null where they differ or one converts to none.
std::map<int32_t, OperandPtr> inferTypes(Statement& body) {
  std::map<int32_t, OperandPtr> types;
  std::map<int32_t, bool> conflicting;
  for (Statement* s = body.firstChild(); s; s = s->nextInOrder()) {
    if (!definesTemporary(*s)) continue;
    const int32_t number = s->target()->temporaryNumber();
    const Operand* v = s->value().get();
    const Operand* type = v && (v->isOperator(OperatorCode::Cast) || v->isOperator(OperatorCode::Coerce))
                              ? v->operatorNode()->a.get()
                              : nullptr;
    OperandPtr& recorded = types[number];
    if (!type || conflicting[number] || (recorded && !recorded->equals(*type))) {
      conflicting[number] = true;
      recorded.reset();
    } else if (!recorded) {
      recorded = type->clone();
    }
  }
  return types;
}

// The top-level statement that holds s, moved to the head of its if chain
// or try.
Statement* declarationPlace(Statement& body, Statement* s) {
  while (s->parent() && s->parent() != &body) s = s->parent();
  if (s->is(StatementKind::ElseIf) || s->is(StatementKind::Else))
    while (s->previous() && !s->is(StatementKind::If)) s = s->previous();
  if (s->is(StatementKind::Catch) || s->is(StatementKind::Finally))
    while (s->previous() && !s->is(StatementKind::Try)) s = s->previous();
  return s;
}

// One declaration per temporary, at its first use: the assignment there
// becomes the declaration, or a declaration goes before the statement.
void declare(Statement& body, const FirstUses& firstUse, std::map<int32_t, OperandPtr>& types) {
  for (const auto& [number, s] : firstUse) {
    OperandPtr type = std::move(types[number]);
    if (definesTemporary(*s) && s->target()->temporaryNumber() == number) {
      // An assignment holds its value and target where a declaration holds
      // its value and name; the statement stays (others may point at it).
      // A declaration inside a block still declares for the whole function.
      s->setKind(StatementKind::VarDecl);
      s->type() = std::move(type);
    } else if ((s->is(StatementKind::ForIn) || s->is(StatementKind::ForEachIn)) && s->variable() &&
               s->variable()->is(OperandKind::Temporary) && s->variable()->temporaryNumber() == number) {
      s->setFlags(1);  // for (var __u1 in ...)
    } else if (s->is(StatementKind::For) && s->init() && definesTemporary(*s->init()) &&
               s->init()->target()->temporaryNumber() == number) {
      s->init()->setKind(StatementKind::VarDecl);
      s->init()->type() = std::move(type);
    } else {
      body.insertBefore(makeVarDecl(nullptr, makeTemporary(number), std::move(type)), declarationPlace(body, s));
    }
  }
}

}  // namespace

void declareTemporaries(Statement& body) {
  fold(body);
  const FirstUses firstUse = renumber(body);
  if (firstUse.empty()) return;
  std::map<int32_t, OperandPtr> types = inferTypes(body);
  declare(body, firstUse, types);
}

}  // namespace orvex::as3
