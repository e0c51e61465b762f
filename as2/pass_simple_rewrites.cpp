// Passes 3, 5 and 6: small rewrites of single statements.
#include "as2/evaluate_helpers.h"
#include "as2/passes.h"
#include "as2/structure_steps.h"

namespace orvex::as2 {
namespace {

Statement* nextInTree(Statement& s, const Statement& root) {
  return s.hasChildren() ? s.firstChild() : nextAfterSubtree(s, root);
}

bool insideForIn(const Statement& s, const Statement& root) {
  for (const Statement* p = s.parent(); p && p != &root; p = p->parent())
    if (p->is(StatementKind::ForIn)) return true;
  return false;
}

// Children of an else that form exactly one if / else if / else chain.
bool isSingleChain(const Statement& elsePart) {
  const Statement* c = elsePart.firstChild();
  if (!c || !(c->is(StatementKind::If) || c->is(StatementKind::ElseIf))) return false;
  for (c = c->next(); c; c = c->next()) {
    if (c->is(StatementKind::ElseIf)) continue;
    return c->is(StatementKind::Else) && !c->next();
  }
  return true;
}

// The assignment operator of x = x op y, or -1 for an operator that has
// none.
int32_t compoundCode(OperatorCode code) {
  switch (code) {
    case OperatorCode::Add: return static_cast<int32_t>(OperatorCode::AddAssign);
    case OperatorCode::Subtract: return static_cast<int32_t>(OperatorCode::SubtractAssign);
    case OperatorCode::Multiply: return static_cast<int32_t>(OperatorCode::MultiplyAssign);
    case OperatorCode::Divide: return static_cast<int32_t>(OperatorCode::DivideAssign);
    case OperatorCode::Modulo: return static_cast<int32_t>(OperatorCode::ModuloAssign);
    case OperatorCode::ShiftLeft: return static_cast<int32_t>(OperatorCode::ShiftLeftAssign);
    case OperatorCode::ShiftRight: return static_cast<int32_t>(OperatorCode::ShiftRightAssign);
    case OperatorCode::UnsignedShiftRight: return static_cast<int32_t>(OperatorCode::UnsignedShiftRightAssign);
    case OperatorCode::BitAnd: return static_cast<int32_t>(OperatorCode::BitAndAssign);
    case OperatorCode::BitOr: return static_cast<int32_t>(OperatorCode::BitOrAssign);
    case OperatorCode::BitXor: return static_cast<int32_t>(OperatorCode::BitXorAssign);
    default: return -1;
  }
}

// x = x + 1 as x++, x = x - 1 as x--, x = x op y as x op= y (they compile
// alike); null when `s` is none of them.
StatementPtr compoundOf(Statement& s) {
  if (!s.is(StatementKind::Assign) || !s.value() || !s.target()) return nullptr;
  OperatorNode* node = s.value()->operatorNode();
  if (!node || !node->a || !node->b || node->c || !node->a->equals(*s.target())) return nullptr;
  const int32_t compound = compoundCode(node->code);
  if (compound < 0) return nullptr;
  OperandPtr expression;
  const bool byOne = node->b->is(OperandKind::Integer) && node->b->integerValue() == 1;
  if (byOne && node->code == OperatorCode::Add)
    expression = makeOperator(OperatorCode::PostIncrement, s.target()->clone());
  else if (byOne && node->code == OperatorCode::Subtract)
    expression = makeOperator(OperatorCode::PostDecrement, s.target()->clone());
  else
    expression = makeOperator(static_cast<OperatorCode>(compound), s.target()->clone(), std::move(node->b));
  StatementPtr made = makeExprStmt(std::move(expression));
  made->begin = s.begin;
  made->end = s.end;
  return made;
}

}  // namespace

void dropForInCleanup(Statement& root) {
  Statement* s = root.firstChild();
  while (s) {
    Statement* next = nextInTree(*s, root);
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
      first->setKind(StatementKind::ElseIf);
      Statement::moveSiblings(first, nullptr, s->parent(), s);
      s->parent()->removeChild(s);
      s = first;
      continue;
    }
    s = nextInTree(*s, root);
  }
}

void finalTouches(Statement& root) {
  Statement* s = root.firstChild();
  while (s) {
    if (s->is(StatementKind::CallStmt) && calleeText(*s) == u"play" && s->previous() &&
        s->previous()->is(StatementKind::CallStmt) && calleeText(*s->previous()) == u"gotoAndStop" &&
        s->previous()->call()->callee->is(OperandKind::Identifier)) {
      s->previous()->call()->callee = makeIdentifier(u"gotoAndPlay", NameRole::FunctionName);
      Statement* next = nextAfterSubtree(*s, root);
      s->parent()->removeChild(s);
      s = next;
      continue;
    }
    if (StatementPtr compound = compoundOf(*s)) {
      Statement* made = s->parent()->insertBefore(std::move(compound), s);
      s->parent()->removeChild(s);
      s = made;
    }
    if (s->is(StatementKind::For) && s->step()) {
      if (StatementPtr compound = compoundOf(*s->step())) s->setStep(std::move(compound));
    }
    s = nextInTree(*s, root);
  }
}

}  // namespace orvex::as2
