/*
 * Rewrites assignments of the form x = x op y as shorter expression statements: x++ or x-- when
 * the operator is + or - and the right operand is the integer 1, otherwise x op= y. compoundOf
 * checks the shape of one statement, maps its operator through compoundCode and builds the
 * replacement with the same code range. shortenAssignments walks a tree in pre-order and swaps
 * each match in place, for-loop steps included. Because compoundOf moves the right operand out of
 * the original statement, a non-null result must replace that statement rather than sit beside it.
 */
#include "code/compound_assignment.h"

#include "code/operator_table.h"

namespace orvex {

namespace {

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
    // Comparisons, logical operators and every other code have no compound form, so callers test
    // the sign of the result.
    default: return -1;
  }
}

}  // namespace

// x = x + 1 as x++, x = x - 1 as x--, x = x op y as x op= y (they compile
// alike); null when `s` is none of them.
StatementPtr compoundOf(Statement& s) {
  // Only an Assign with both a target and a value can qualify.
  if (!s.is(StatementKind::Assign) || !s.value() || !s.target()) return nullptr;
  OperatorNode* node = s.value()->operatorNode();
  // The operator must have exactly two operands, and its left one must equal the target: x = 2 - x
  // keeps its form, because x is the right operand there.
  if (!node || !node->a || !node->b || node->c || !node->a->equals(*s.target())) return nullptr;
  const int32_t compound = compoundCode(node->code);
  if (compound < 0) return nullptr;
  OperandPtr expression;
  // Only an Integer operand counts as one, so x = x + 1.0 with a Double becomes x += 1.0 rather
  // than x++.
  const bool byOne = node->b->is(OperandKind::Integer) && node->b->integerValue() == 1;
  // x = x + 1 gives x++, x = x - 1 gives x--, and x = x * 1 falls through to x *= 1.
  if (byOne && node->code == OperatorCode::Add)
    expression = makeOperator(OperatorCode::PostIncrement, s.target()->clone());
  else if (byOne && node->code == OperatorCode::Subtract)
    expression = makeOperator(OperatorCode::PostDecrement, s.target()->clone());
  else
    expression = makeOperator(static_cast<OperatorCode>(compound), s.target()->clone(), std::move(node->b));
  // The new statement takes over the original's code range, so positions that refer to the
  // assignment still fall inside it.
  StatementPtr made = makeExprStmt(std::move(expression));
  made->begin = s.begin;
  made->end = s.end;
  return made;
}

void shortenAssignments(Statement& root) {
  // A pre-order walk bounded by root; nextInOrder is called on whatever s points to at the end of
  // each pass.
  for (Statement* s = root.firstChild(); s; s = s->nextInOrder(&root)) {
    // A for loop's step is held through step() and setStep rather than as one of the children this
    // walk visits, so it is checked here on its own.
    if (s->is(StatementKind::For) && s->step())
      if (StatementPtr compound = compoundOf(*s->step())) s->setStep(std::move(compound));
    if (StatementPtr compound = compoundOf(*s)) {
      // The replacement is inserted before the original, which is then removed, and s moves to the
      // replacement so the walk resumes from a statement still in the tree.
      Statement* placed = s->parent()->insertBefore(std::move(compound), s);
      s->parent()->removeChild(s);
      s = placed;
    }
  }
}

}  // namespace orvex
