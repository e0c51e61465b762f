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

bool isConstant(const Operand& operand) { return operand.isAnyOf(kLiteralConstants | maskOf(OperandKind::NaN)); }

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

// One comparison of a case chain: left == right ? number : ...
struct Step {
  const Operand* left;
  const Operand* right;
  int32_t number;
};

// The comparisons that a case chain starts with; `rest` is left at what
// follows them (the default's number, when the chain is one switch).
std::vector<Step> chainSteps(const Operand& index, const Operand*& rest) {
  std::vector<Step> steps;
  rest = &index;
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
  return steps;
}

// The cases of the lookupswitch, from the case number `index` it pops:
// value == subject ? n : (value2 == subject ? n2 : ... default number).
// Compilers put the case value on either side; the subject is the side
// that stays the same from step to step (with one step, the side that is
// not a constant). A case number computed some other way (other compilers
// switch on the number itself) has the numbers of the case list as its
// cases. Sets `subject`, which stays null when the case number is a
// constant; false when the work budget ran out.
bool recogniseCases(Context& c, const OpLookupSwitch& sw, const Operand& index, SwitchState& state,
                    const Operand*& subject) {
  auto targetOf = [&sw](int32_t n) {
    return n >= 0 && static_cast<size_t>(n) < sw.caseTargets.size() ? sw.caseTargets[static_cast<size_t>(n)]
                                                                    : sw.defaultTarget;
  };
  const Operand* rest = nullptr;
  const std::vector<Step> steps = chainSteps(index, rest);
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
  for (size_t i = 0; i < length; ++i) {
    subject = subjectRight ? steps[i].right : steps[i].left;
    const Operand* value = subjectRight ? steps[i].left : steps[i].right;
    state.cases.push_back(CaseRecord{value->clone(), targetOf(steps[i].number)});
  }
  int32_t n;
  if (steps.empty() && !index.toInteger(n)) {
    subject = &index;
    if (!c.evaluation().spend(static_cast<int64_t>(sw.caseTargets.size()))) return false;
    for (size_t i = 0; i < sw.caseTargets.size(); ++i)
      state.cases.push_back(CaseRecord{makeInteger(static_cast<int32_t>(i)), sw.caseTargets[i]});
    state.cases.push_back(CaseRecord{nullptr, sw.defaultTarget});
    std::stable_sort(state.cases.begin(), state.cases.end(),
                     [](const CaseRecord& x, const CaseRecord& y) { return x.target < y.target; });
  } else if (rest && rest->toInteger(n)) {
    state.cases.push_back(CaseRecord{nullptr, targetOf(n)});
  }
  return true;
}

// Where the cases end: before the comparisons that a jump over the cases
// leads to, when the cases come first; at the common target of their
// breaks when they follow the switch; else at the switch.
int32_t casesEnd(Context& c, const SwitchState& state) {
  const OperationSet& code = c.code();
  const int32_t first = state.cases.front().target;
  int32_t last = first;
  for (const CaseRecord& record : state.cases) last = std::max(last, record.target);
  if (first > 0 && first < code.size() && code[first].opcode == kOpLabel && code[first - 1].opcode == kOpJump)
    return code[first - 1].target;
  if (first <= state.k) return state.k;
  int32_t end = last;
  for (const CaseRecord& record : state.cases) {
    const int32_t before = record.target - 1;
    if (record.target > first && before < code.size() && code[before].opcode == kOpJump &&
        code[before].target >= last && (end == last || code[before].target < end))
      end = code[before].target;
  }
  c.evaluation().spend(static_cast<int64_t>(state.cases.size()));
  return end;
}

// A constant case number: the code runs straight into the current block.
void runStraight(Context& c, const SwitchState& state) {
  const int32_t k = state.k;
  const int32_t from = std::max(state.cases.front().target, c.rangeBegin);
  int32_t to = std::min(state.end, c.rangeEnd);
  if (from <= k && k < to) to = k;
  const int32_t resume = state.resume;
  c.evaluation().start(c.subContext(c.block, from, std::max(from, to)),
                       [k, resume](Context& parent, std::unique_ptr<Context> body) {
                         int32_t target;
                         if (Statement* jump = trailingJump(*parent.block, target); jump && target > k)
                           parent.block->removeChild(jump);
                         parent.registers = std::move(body->registers);
                         parent.next = resume;
                       });
}

// The switch statement on `subject`, its cases evaluated one after another.
void emitSwitch(Context& c, std::unique_ptr<SwitchState> state, const Operand& subject) {
  const int32_t first = state->cases.front().target;
  // A default that has no code of its own is left out.
  if (!state->cases.back().value && state->cases.back().target >= state->end && state->cases.size() > 1)
    state->cases.pop_back();
  StatementPtr switchStmt = makeSwitch(subject.clone());
  switchStmt->begin = first;
  switchStmt->end = state->k + 1;
  state->switchStmt = c.append(std::move(switchStmt));
  nextCase(c, std::move(state));
}

}  // namespace

bool evaluateLookupSwitch(Context& c, const OpLookupSwitch& sw) {
  OperandPtr index = c.pop();
  auto state = std::make_unique<SwitchState>();
  const Operand* subject = nullptr;
  if (!recogniseCases(c, sw, *index, *state, subject)) return false;
  if (state->cases.empty()) return true;
  state->k = c.current;
  state->end = casesEnd(c, *state);
  // Past cases that follow the switch, execution goes on after them.
  state->resume = state->cases.front().target > state->k ? std::max(state->end, state->k + 1) : state->k + 1;
  if (subject)
    emitSwitch(c, std::move(state), *subject);
  else
    runStraight(c, *state);
  return true;
}

}  // namespace orvex::as3
