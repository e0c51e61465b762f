// Conditional branches. A branch forward over a range makes an if whose
// then part is the range; what the then part leaves on the stack tells a
// short-circuit expression (a && b, a || b) or a conditional expression
// (c ? a : b) from a plain if, and a then part that ends by jumping over
// the code after it has an else part. A branch backward closes a loop.
//
//   iffalse L1          if (cond) {            cond ? x : y
//   <then>                <then>               (both parts leave a value,
//   jump L2               %jump(L2)             the statements that make
// L1:                   }                       them fold into it)
//   <else>              <else>
// L2:
#include <algorithm>

#include "as3/context.h"
#include "as3/decompiler.h"
#include "as3/evaluation.h"
#include "as3/opcode_table.h"
#include "as3/operation.h"
#include "as3/structure.h"
#include "code/pseudo_calls.h"
#include "code/statement.h"
#include "code/temporaries.h"

namespace orvex::as3 {

namespace {

using O = OperatorCode;

bool isPlain(const Operand& value) {
  return !value.isAnyOf(maskOf(OperandKind::ObjectLiteral, OperandKind::ArrayLiteral, OperandKind::FunctionLiteral,
                               OperandKind::Call, OperandKind::Operator, OperandKind::MultinameRef));
}

// Continues after a conditional expression's else part [T, J) has been
// evaluated into `elseBlock`, with `thenValue` what the then part left.
void afterElseValue(Context& c, std::unique_ptr<Context> elsePart, Statement* ifStmt, OperandPtr thenValue,
                    StatementPtr elseBlock, int32_t J) {
  c.next = J;
  if (elsePart->depth() != c.depth() + 1) {
    // The parts do not leave one value each: keep the else part's
    // statements after the if, where an else part goes.
    Statement::moveSiblings(elseBlock->firstChild(), nullptr, c.block, nullptr);
    return;
  }
  OperandPtr elseValue = elsePart->pop();
  int32_t target;
  Statement* jump = trailingJump(*ifStmt, target);
  const bool thenFolded = foldTemporaries(thenValue, jump ? jump->previous() : ifStmt->lastChild()) == nullptr;
  const bool elseFolded = foldTemporaries(elseValue, elseBlock->lastChild()) == nullptr;
  if (thenFolded && elseFolded) {
    OperandPtr condition = ifStmt->condition()->clone();
    c.block->removeChild(ifStmt);
    OperandPtr result = makeOperator(O::Conditional, std::move(condition), std::move(thenValue), std::move(elseValue));
    result->position = J - 1;
    c.push(std::move(result));
    return;
  }
  // Statements that do not fold stay in their parts, and one temporary
  // carries the value out of both.
  OperandPtr joined = c.newTemporary();
  StatementPtr thenAssign = makeAssign(std::move(thenValue), joined->clone());
  thenAssign->setInstruction(J - 1);
  ifStmt->insertBefore(std::move(thenAssign), jump);
  Statement::moveSiblings(elseBlock->firstChild(), nullptr, c.block, nullptr);
  StatementPtr elseAssign = makeAssign(std::move(elseValue), joined->clone());
  elseAssign->setInstruction(J - 1);
  c.block->appendChild(std::move(elseAssign));
  joined->position = J - 1;
  c.push(std::move(joined));
}

// Continues after the then part [k + 1, E) of a forward branch.
void afterThenPart(Context& c, std::unique_ptr<Context> thenPart, OperandPtr taken, Statement* ifStmt, int32_t T,
                   int32_t E) {
  c.registers = std::move(thenPart->registers);
  c.next = E;
  const size_t d = c.depth();
  const size_t thenDepth = thenPart->depth();
  int32_t jumpTarget = -1;
  if (d == thenDepth && d > 0) {
    // The then part may still read this context's stack: it pops first.
    OperandPtr y = thenPart->pop();
    OperandPtr x = c.pop();
    if (x->equals(*y)) {
      c.push(std::move(x));
    } else {
      // x was left when the branch was taken, y when it was not: the
      // branch skipped y's evaluation exactly when x decided.
      const O op = taken->equals(*x) ? O::LogicalOr : O::LogicalAnd;
      foldTemporaries(y, ifStmt->lastChild());
      if (!ifStmt->hasChildren()) {
        c.block->removeChild(ifStmt);
        ifStmt = nullptr;
      }
      c.push(makeOperator(op, std::move(x), std::move(y)));
    }
  } else if (thenDepth == d + 1 && trailingJump(*ifStmt, jumpTarget) && jumpTarget > T &&
             jumpTarget <= c.rangeEnd) {
    OperandPtr thenValue = thenPart->pop();
    StatementPtr elseBlock = makeBlock();
    Statement* elseRaw = elseBlock.get();
    const int32_t J = jumpTarget;
    c.evaluation().start(c.subContext(elseRaw, T, J),
                         [ifStmt, thenValue = std::move(thenValue), elseBlock = std::move(elseBlock), J](
                             Context& parent, std::unique_ptr<Context> elsePart) mutable {
                           afterElseValue(parent, std::move(elsePart), ifStmt, std::move(thenValue),
                                          std::move(elseBlock), J);
                         });
    return;
  }
  // A then part that jumps over the code after it: that code up to the
  // jump's target is the else part.
  int32_t G;
  if (ifStmt && trailingJump(*ifStmt, G) && G > T && G <= c.rangeEnd) {
    c.evaluation().start(c.subContext(c.block, T, G),
                         [G](Context& parent, std::unique_ptr<Context>) { parent.next = G; });
  }
}

bool branchForward(Context& c, OperandPtr taken, int32_t T) {
  const int32_t k = c.current;
  const int32_t E = std::min(T, c.rangeEnd);
  StatementPtr ifStmt = makeIf(makeOperator(O::Not, taken->clone()));
  ifStmt->begin = k;
  ifStmt->end = E;
  Statement* ifRaw = c.append(std::move(ifStmt));
  c.evaluation().start(
      c.subContext(ifRaw, k + 1, E),
      [taken = std::move(taken), ifRaw, T, E](Context& parent, std::unique_ptr<Context> thenPart) mutable {
        afterThenPart(parent, std::move(thenPart), std::move(taken), ifRaw, T, E);
      });
  return true;
}

// Continues after a loop body [T, k) has been evaluated into `loop`.
void afterLoopBody(Context& c, std::unique_ptr<Context> body, OperandPtr taken, Statement* loop, int32_t k) {
  // The condition as the body leaves it for the next round.
  OperandPtr again = branchCondition(*body, c.code()[k].opcode);
  if (!again->equals(*taken)) {
    StatementPtr guard = makeIf(std::move(taken));
    guard->begin = loop->begin;
    guard->end = loop->end;
    StatementPtr doWhile = makeDoWhile(std::move(again));
    doWhile->begin = loop->begin;
    doWhile->end = loop->end;
    Statement* guardRaw = c.block->insertBefore(std::move(guard), loop);
    Statement* doWhileRaw = guardRaw->appendChild(std::move(doWhile));
    Statement::moveSiblings(loop->firstChild(), nullptr, doWhileRaw, nullptr);
    c.block->removeChild(loop);
  }
  c.registers = std::move(body->registers);
}

void evaluateLoopBody(Context& c, OperandPtr taken, Statement* loop, int32_t T, int32_t k) {
  c.evaluation().start(c.subContext(loop, T, k),
                       [taken = std::move(taken), loop, k](Context& parent, std::unique_ptr<Context> body) mutable {
                         afterLoopBody(parent, std::move(body), std::move(taken), loop, k);
                       });
}

bool branchBackward(Context& c, OperandPtr taken, int32_t T, int32_t offset) {
  const int32_t k = c.current;
  if (leavesStructure(c, T)) {
    c.append(makeCallStmt(pseudo::kIf, std::move(taken), makeInteger(offset)));
    return true;
  }
  Statement* first = c.firstStatementFrom(T);
  StatementPtr loop = makeWhile(taken->clone());
  loop->begin = T;
  loop->end = k + 1;
  Statement* loopRaw = c.append(std::move(loop));
  if (!first || c.evaluation().probing()) {
    evaluateLoopBody(c, std::move(taken), loopRaw, T, k);
    return true;
  }
  // Statements from the loop's start are already in the block: when the
  // body begins with them, it ran once before reaching the branch, and the
  // loop is a do-while around them. Evaluating the body only until its
  // first statement tells (so nested do-whiles cost no more than flat ones).
  c.evaluation().probe(
      c.subContext(loopRaw, T, k),
      [taken = std::move(taken), loopRaw, first, T, k](Context& parent, std::unique_ptr<Context>) mutable {
        loopRaw->clearChildren();
        // The statement that came first then is `first` or, when a loop
        // closed around it since, the first statement inside.
        const int32_t probed = parent.evaluation().probedBegin();
        bool again = false;
        for (const Statement* s = first; s && probed >= 0 && !again; s = s->firstChild()) again = s->begin == probed;
        if (!again) {
          evaluateLoopBody(parent, std::move(taken), loopRaw, T, k);
          return;
        }
        StatementPtr doWhile = makeDoWhile(std::move(taken));
        doWhile->begin = T;
        doWhile->end = k + 1;
        Statement* doWhileRaw = parent.block->insertBefore(std::move(doWhile), loopRaw);
        Statement::moveSiblings(first, doWhileRaw, doWhileRaw, nullptr);
        parent.block->removeChild(loopRaw);
      });
  return true;
}

}  // namespace

OperandPtr branchCondition(Context& c, uint8_t opcode) {
  if (opcode == kOpIfTrue) return c.pop();
  if (opcode == kOpIfFalse) return makeOperator(O::Not, c.pop());
  O code;
  switch (opcode) {
    case kOpIfEq: code = O::Equal; break;
    case kOpIfNe: code = O::NotEqual; break;
    case kOpIfLt:
    case kOpIfNge: code = O::Less; break;
    case kOpIfLe:
    case kOpIfNgt: code = O::LessEqual; break;
    case kOpIfGt:
    case kOpIfNle: code = O::Greater; break;
    case kOpIfGe:
    case kOpIfNlt: code = O::GreaterEqual; break;
    case kOpIfStrictEq: code = O::StrictEqual; break;
    case kOpIfStrictNe: code = O::StrictNotEqual; break;
    default: return makeTrue();
  }
  OperandPtr right = c.pop();
  OperandPtr left = c.pop();
  return makeOperator(code, std::move(left), std::move(right));
}

bool evaluateConditionalBranch(Context& c, const Operation& branch) {
  OperandPtr taken = branchCondition(c, branch.opcode);
  if (branch.target > c.current) return branchForward(c, std::move(taken), branch.target);
  return branchBackward(c, std::move(taken), branch.target, branch.a);
}

Statement* trailingJump(const Statement& block, int32_t& target) {
  Statement* last = block.lastChild();
  if (!last || !isJump(*last)) return nullptr;
  target = jumpTarget(*last);
  return last;
}

bool leavesStructure(const Context& c, int32_t target) {
  if (target < c.rangeBegin || target < c.block->begin) return true;
  for (const Statement* s = c.block; s; s = s->parent())
    if (s != c.site().root && s->begin >= target) return true;
  return false;
}

Statement* foldTemporaries(OperandPtr& value, Statement* last) {
  Statement* s = last;
  while (s && definedTemporary(*s, false) && s->value()) {
    const Operand& temporary = *s->target();
    const int found = value->count(temporary);
    if (found == 0 || (found > 1 && !isPlain(*s->value()))) break;
    replaceTemporary(*value, temporary, *s->value());
    Statement* previous = s->previous();
    s->parent()->removeChild(s);
    s = previous;
  }
  return s;
}

}  // namespace orvex::as3
