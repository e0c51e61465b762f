// lookupswitch. A switch statement compiles to the case bodies, then code
// that turns the subject into a case number through a chain of
// comparisons, then the lookupswitch on that number:
//
//   jump Lcheck                    switch (x) {
//   L0: label  <case "a" body>       case "a": ...
//   L1: label  <default body>        default: ...
//   Lcheck:                        }
//   (x === "a" ? 0 : 1)            evaluated by the conditional branches
//   lookupswitch default, [L0, L1]
//
// The chain of conditional expressions gives the case values and their
// targets; a constant number means the cases run straight.
#include <algorithm>

#include "as3/context.h"
#include "as3/evaluation.h"
#include "as3/opcode_table.h"
#include "as3/operation.h"
#include "as3/structure.h"
#include "code/statement.h"

namespace orvex::as3 {

namespace {

using O = OperatorCode;

bool isConstant(const Operand& operand) {
  return operand.isAnyOf(maskOf(OperandKind::Undefined, OperandKind::Null, OperandKind::True, OperandKind::False,
                                OperandKind::NaN, OperandKind::Float, OperandKind::Double, OperandKind::Integer,
                                OperandKind::UnsignedInteger, OperandKind::Byte, OperandKind::StringLiteral,
                                OperandKind::NamespaceLiteral));
}

struct CaseRecord {
  OperandPtr value;  // null for the default
  int32_t target;
};

struct SwitchState {
  std::vector<CaseRecord> cases;
  size_t next = 0;
  int32_t end = 0;  // where the last case ends
  int32_t k = 0;    // the lookupswitch
  int32_t resume = 0;  // where execution goes on after the switch
  Statement* switchStmt = nullptr;
};

void nextCase(Context& c, std::unique_ptr<SwitchState> state) {
  if (state->next >= state->cases.size()) {
    c.next = state->resume;
    return;
  }
  const size_t i = state->next++;
  const CaseRecord& record = state->cases[i];
  const bool isDefault = !record.value;
  int32_t from = std::max(record.target, c.rangeBegin);
  int32_t to = std::min(i + 1 < state->cases.size() ? state->cases[i + 1].target : state->end, c.rangeEnd);
  // A case never runs the switch itself again.
  if (from <= state->k && state->k < to) to = state->k;
  StatementPtr caseStmt = isDefault ? makeDefault() : makeCase(record.value->clone());
  caseStmt->begin = from;
  caseStmt->end = std::max(from, to);
  Statement* caseRaw = state->switchStmt->appendChild(std::move(caseStmt));
  c.evaluation().start(c.subContext(caseRaw, from, std::max(from, to)),
                       [state = std::move(state), caseRaw, isDefault](Context& parent,
                                                                       std::unique_ptr<Context> body) mutable {
                         int32_t target;
                         if (Statement* jump = trailingJump(*caseRaw, target)) {
                           const int32_t begin = jump->begin, end = jump->end;
                           caseRaw->removeChild(jump);
                           if (!isDefault) {
                             Statement* stop = caseRaw->appendChild(makeBreak());
                             stop->begin = begin;
                             stop->end = end;
                           }
                         }
                         parent.registers = std::move(body->registers);
                         nextCase(parent, std::move(state));
                       });
}

}  // namespace

bool evaluateLookupSwitch(Context& c, const OpLookupSwitch& sw) {
  const int32_t k = c.current;
  OperandPtr index = c.pop();
  auto targetOf = [&sw](int32_t n) {
    return n >= 0 && static_cast<size_t>(n) < sw.caseTargets.size() ? sw.caseTargets[static_cast<size_t>(n)]
                                                                    : sw.defaultTarget;
  };

  // value == subject ? n : (value2 == subject ? n2 : ... default number).
  // Compilers put the case value on either side; the subject is the side
  // that stays the same from step to step (with one step, the side that
  // is not a constant).
  struct Step {
    const Operand* left;
    const Operand* right;
    int32_t number;
  };
  std::vector<Step> steps;
  const Operand* rest = index.get();
  while (rest && rest->isOperator(O::Conditional)) {
    const OperatorNode& node = *rest->operatorNode();
    const Operand* test = node.a.get();
    int32_t n;
    if (!test || !(test->isOperator(O::Equal) || test->isOperator(O::StrictEqual)) || !node.b ||
        !node.b->toInteger(n) || !test->operatorNode()->a || !test->operatorNode()->b)
      break;
    steps.push_back(Step{test->operatorNode()->a.get(), test->operatorNode()->b.get(), n});
    rest = node.c.get();
  }
  c.evaluation().spend(static_cast<int64_t>(steps.size()));
  auto sameSide = [&steps](bool right) {
    auto side = [right](const Step& step) { return right ? step.right : step.left; };
    size_t same = 1;
    while (same < steps.size() && side(steps[same])->equals(*side(steps[0]))) ++same;
    return same;
  };
  bool subjectRight = false;
  if (steps.size() > 1)
    subjectRight = sameSide(true) > sameSide(false);
  else if (steps.size() == 1)
    subjectRight = isConstant(*steps[0].left) && !isConstant(*steps[0].right);
  const size_t length = steps.empty() ? 0 : sameSide(subjectRight);
  if (length < steps.size()) rest = nullptr;  // the chain is not one switch: no default from it
  auto state = std::make_unique<SwitchState>();
  const Operand* subject = nullptr;
  for (size_t i = 0; i < length; ++i) {
    subject = subjectRight ? steps[i].right : steps[i].left;
    const Operand* value = subjectRight ? steps[i].left : steps[i].right;
    state->cases.push_back(CaseRecord{value->clone(), targetOf(steps[i].number)});
  }
  int32_t n;
  if (steps.empty() && !index->toInteger(n)) {
    // A case number computed some other way (other compilers switch on
    // the number itself): the cases are the numbers of the case list.
    subject = index.get();
    if (!c.evaluation().spend(static_cast<int64_t>(sw.caseTargets.size()))) return false;
    for (size_t i = 0; i < sw.caseTargets.size(); ++i)
      state->cases.push_back(CaseRecord{makeInteger(static_cast<int32_t>(i)), sw.caseTargets[i]});
    state->cases.push_back(CaseRecord{nullptr, sw.defaultTarget});
    std::stable_sort(state->cases.begin(), state->cases.end(),
                     [](const CaseRecord& x, const CaseRecord& y) { return x.target < y.target; });
  } else if (rest && rest->toInteger(n)) {
    state->cases.push_back(CaseRecord{nullptr, targetOf(n)});
  }
  if (state->cases.empty()) return true;

  // Where the cases end: before the comparisons that a jump over the cases
  // leads to, when the cases come first; at the common target of their
  // breaks when they follow the switch; else at the switch.
  const OperationSet& code = c.code();
  const int32_t first = state->cases.front().target;
  int32_t last = first;
  for (const CaseRecord& record : state->cases) last = std::max(last, record.target);
  int32_t end = k;
  if (first > 0 && first < code.size() && code[first].opcode == kOpLabel && code[first - 1].opcode == kOpJump) {
    end = code[first - 1].target;
  } else if (first > k) {
    end = last;
    for (const CaseRecord& record : state->cases) {
      const int32_t before = record.target - 1;
      if (record.target > first && before < code.size() && code[before].opcode == kOpJump &&
          code[before].target >= last && (end == last || code[before].target < end))
        end = code[before].target;
    }
    c.evaluation().spend(static_cast<int64_t>(state->cases.size()));
  }
  state->end = end;
  state->k = k;
  // Past cases that follow the switch, execution goes on after them.
  state->resume = first > k ? std::max(end, k + 1) : k + 1;

  if (!subject) {
    // A constant case number: the code runs straight into this block.
    const int32_t from = std::max(first, c.rangeBegin);
    int32_t to = std::min(end, c.rangeEnd);
    if (from <= k && k < to) to = k;
    const int32_t resume = state->resume;
    c.evaluation().start(c.subContext(c.block, from, std::max(from, to)),
                         [k, resume](Context& parent, std::unique_ptr<Context> body) {
                           int32_t target;
                           if (Statement* jump = trailingJump(*parent.block, target); jump && target > k)
                             parent.block->removeChild(jump);
                           parent.registers = std::move(body->registers);
                           parent.next = resume;
                         });
    return true;
  }
  // A default that has no code of its own is left out.
  if (!state->cases.back().value && state->cases.back().target >= end && state->cases.size() > 1)
    state->cases.pop_back();
  StatementPtr switchStmt = makeSwitch(subject->clone());
  switchStmt->begin = first;
  switchStmt->end = k + 1;
  state->switchStmt = c.append(std::move(switchStmt));
  nextCase(c, std::move(state));
  return true;
}

}  // namespace orvex::as3
