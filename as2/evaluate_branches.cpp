// If, Jump and the enumeration of for-in loops. Branches become blocks
// as they are met: a forward If opens an if over the records it skips, a
// backward If closes a do-while, a backward Jump closes a while, for or
// endless loop; a jump that leaves the range being evaluated is left
// behind as a pseudo-statement for the passes (passes.h).
#include <algorithm>

#include "as2/decompiler.h"
#include "as2/evaluate.h"
#include "as2/evaluate_switch.h"
#include "as2/names.h"
#include "code/for_loops.h"
#include "code/pseudo_calls.h"

namespace orvex::as2::evaluate {
namespace {

// The record a branch leads to; a branch to an End action goes to the end.
int32_t branchTarget(const Context& context, const ActionRecord& record) {
  const RecordSet& records = context.records();
  const int32_t target = records.indexAt(context.currentIndex + 1, record.as<ActionBranch>().offset);
  return target < records.size() && records[target].isEnd() ? records.size() : target;
}

// The offset of the record at `index` (the end of the last at the end).
uint32_t targetOffset(const Context& context, int32_t index) {
  const RecordSet& records = context.records();
  return index < records.size() ? records[index].start : records.endOffset(0);
}

// The first of the trailing children of `parent` (ending with `last`)
// that begin at or after `index`; null when `last` begins before it.
Statement* firstFromIndex(Statement* last, int32_t index) {
  Statement* first = nullptr;
  for (Statement* c = last; c && c->begin >= index; c = c->previous()) first = c;
  return first;
}

bool isDefinition(const Statement& s) { return s.is(StatementKind::VarDecl) || s.is(StatementKind::Assign); }

bool onlyDefinitions(const Statement& parent, const Statement* stop) {
  for (const Statement* c = parent.firstChild(); c && c != stop; c = c->next())
    if (!isDefinition(*c)) return false;
  return true;
}

// A backward If: the code from its target on is the body of a do-while.
void closeDoWhile(Context& context, OperandPtr condition, int32_t target) {
  context.spillStack();
  Statement& list = context.current();
  Statement* first = firstFromIndex(list.lastChild(), target);
  StatementPtr loop = makeDoWhile(std::move(condition));
  loop->begin = first ? first->begin : context.currentIndex;
  loop->end = context.currentIndex + 1;
  Statement* added = context.append(std::move(loop));
  if (first) Statement::moveSiblings(first, added, added, nullptr);
}

// A forward If whose skipped code leaves the stack as deep as before, but
// with another value on top: a || b or a && b.
bool takeShortCircuit(Context& context, Context& body, const Operand& condition, Statement* ifStatement,
                      int32_t end) {
  // The nested stack looks at the outer one: pop it first.
  OperandPtr y = body.pop();
  OperandPtr x = context.pop();
  if (x->equals(*y)) {
    context.push(std::move(x));
    return false;
  }
  const OperatorCode code = condition.equals(*x) ? OperatorCode::LogicalOr : OperatorCode::LogicalAnd;
  Statement::moveSiblings(ifStatement->firstChild(), nullptr, &context.current(), ifStatement);
  context.current().removeChild(ifStatement);
  context.push(makeOperator(code, std::move(x), std::move(y)));
  context.nextIndex = end;
  return true;
}

// A forward If whose skipped code left one value more, and ends with a
// jump over code that leaves one value too: c ? p : q. The other branch is
// evaluated on trial; when it does not fit, it is dropped.
Task tryConditional(Context& context, Context& body, const Operand& condition, Statement* ifStatement, int32_t end,
                    bool& taken) {
  taken = false;
  Statement* jump = ifStatement->lastChild();
  const int32_t target = jumpTarget(*jump);
  if (target <= end || target > context.end()) co_return true;
  Decompiler& decompiler = context.decompiler();
  Session& session = decompiler.session();
  const Session::Failure failure = session.saveFailure();
  auto registers = decompiler.saveRegisters();
  StatementPtr block = makeBlock();
  Context other(context, *block, end, target);
  const bool evaluated = co_await evaluateLoop(other);
  if (!evaluated || other.depth() != context.depth() + 1 || !onlyDefinitions(*ifStatement, jump) ||
      !onlyDefinitions(*block, nullptr)) {
    session.restoreFailure(failure);
    decompiler.restoreRegisters(std::move(registers));
    co_return true;
  }
  Statement& list = context.current();
  Statement::moveSiblings(ifStatement->firstChild(), jump, &list, ifStatement);
  Statement::moveSiblings(block->firstChild(), nullptr, &list, ifStatement);
  list.removeChild(ifStatement);
  OperandPtr whenTrue = other.pop();
  OperandPtr whenFalse = body.pop();
  OperandPtr result = makeOperator(OperatorCode::Conditional, condition.clone(), std::move(whenTrue), std::move(whenFalse));
  result->position = target - 1;
  context.push(std::move(result));
  context.nextIndex = target;
  taken = true;
  co_return true;
}

// A backward Jump closing the loop whose head is `head` (an If the loop
// condition made). False when `head` is no loop head for `target`.
bool closeLoopAtHead(Context& context, Statement* head, int32_t target) {
  if (!head->is(StatementKind::If) || target > head->begin) return false;
  Statement* parent = head->parent();
  if (!parent) return false;
  Statement* first = head;
  while (first->previous() && first->previous()->begin >= target) first = first->previous();
  if (first == head && formsForLoop(head->previous(), *head, true)) {
    makeForLoop(*head);
    head->end = context.currentIndex + 1;
    // for (var i = 0; ...): the next loop over i declares it again.
    const Operand* variable = head->init()->is(StatementKind::VarDecl) ? head->init()->name().get() : nullptr;
    if (variable && variable->is(OperandKind::Temporary) && variable->temporaryNumber() < Decompiler::kFirstTemporary)
      context.decompiler().setRegisterDeclaredByFor(static_cast<uint8_t>(variable->temporaryNumber()), true);
    return true;
  }
  if (parent->is(StatementKind::ForIn) && parent->firstChild() && parent->firstChild()->begin >= target) return false;
  // Statements between the loop's start and its head compute the condition:
  // they run again before every later test. Copying them is work like
  // evaluating them again.
  int64_t copied = 0;
  for (const Statement* s = first; s != head; s = s->next()) copied += std::max(s->end - s->begin, 1);
  if (!context.decompiler().session().spend(copied)) {
    context.decompiler().session().fail(context.records()[context.currentIndex].start,
                                        u"the script is too complex to decompile");
    return true;
  }
  for (Statement* s = first; s != head; s = s->next()) {
    StatementPtr copy = s->clone();
    if (copy->is(StatementKind::VarDecl) && copy->value())
      copy = makeAssign(std::move(copy->value()), std::move(copy->name()));
    copy->begin = s->begin;
    copy->end = s->end;
    head->appendChild(std::move(copy));
  }
  head->setKind(StatementKind::While);
  head->begin = target;
  head->end = context.currentIndex + 1;
  return true;
}

// A loop whose step was compiled before its test (see jump()): the step
// kept in if (false) just before the loop head goes to the end of the body.
void takeSkippedStep(Statement& head, int32_t target) {
  Statement* skipped = head.previous();
  if (!head.is(StatementKind::If) || !skipped || !skipped->is(StatementKind::If) || skipped->begin != target ||
      !skipped->condition() || !skipped->condition()->is(OperandKind::False))
    return;
  Statement::moveSiblings(skipped->firstChild(), nullptr, &head, nullptr);
  head.parent()->removeChild(skipped);
}

int32_t forInDepth(const Statement& statement) {
  int32_t n = 0;
  for (const Statement* s = &statement; s; s = s->parent())
    if (s->is(StatementKind::ForIn)) ++n;
  return n;
}

}  // namespace

Task branchIf(Context& context, const ActionRecord& record) {
  OperandPtr condition = context.pop();
  const int32_t current = context.currentIndex;
  const int32_t target = branchTarget(context, record);
  if (target <= current) {
    closeDoWhile(context, std::move(condition), target);
    co_return true;
  }
  // The code after the If runs when the condition is false.
  const int32_t end = std::min(target, context.end());
  StatementPtr owned = makeIf(makeOperator(OperatorCode::Not, condition->clone()));
  owned->begin = current;
  owned->end = end;
  Statement* ifStatement = context.append(std::move(owned));
  Context body(context, *ifStatement, current + 1, end);
  if (!co_await evaluateLoop(body)) co_return false;

  const int32_t depth = context.depth();
  if (body.depth() == depth && depth > 0) {
    if (takeShortCircuit(context, body, *condition, ifStatement, end)) co_return true;
  } else if (body.depth() == depth + 1 && ifStatement->hasChildren() && isJump(*ifStatement->lastChild())) {
    bool taken = false;
    co_await tryConditional(context, body, *condition, ifStatement, end, taken);
    if (taken) co_return true;
  }
  if (end < target) {
    StatementPtr leave =
        target == context.records().size() ? makeReturn(nullptr) : makeJump(target, targetOffset(context, target));
    context.append(std::move(leave));
  }
  context.nextIndex = end;
  co_return true;
}

Task jump(Context& context, const ActionRecord& record) {
  const int32_t current = context.currentIndex;
  const int32_t target = branchTarget(context, record);
  context.spillStack();
  Statement& list = context.current();

  if (target > current) {
    bool built = false;
    if (!co_await buildSwitchAtJump(context, target, built)) co_return false;
    if (built) co_return true;
    if (target >= context.end()) {
      context.append(makeJump(target, targetOffset(context, target)));
      co_return true;
    }
    context.nextIndex = target;
    // The records jumped over run only when another branch leads into
    // them: then they are kept, in an if (false) block, until a loop that
    // jumps back to them takes them as its step (for loops compiled with
    // the step first: init; jump to test; step; test; body; jump to step).
    if (target > current + 1 && context.decompiler().branchesInto(current + 1, target)) {
      StatementPtr owned = makeIf(makeFalse());
      owned->begin = current + 1;
      owned->end = target;
      Statement* skipped = context.append(std::move(owned));
      co_return co_await evaluateRange(context, *skipped, current + 1, target);
    }
    co_return true;
  }

  // Backward: the end of a loop, or a continue.
  int32_t climbed = 0;
  for (const Statement* s = &list; s->parent() && s->parent()->begin != 0 && s->parent()->begin >= target;
       s = s->parent())
    ++climbed;
  if (climbed > 0) {
    context.append(makeContinue());
    co_return true;
  }
  takeSkippedStep(list, target);
  if (closeLoopAtHead(context, &list, target)) co_return true;
  if (list.begin <= target) {
    Statement* first = firstFromIndex(list.lastChild(), target);
    if (!(first && first == list.firstChild() && list.is(StatementKind::ForIn))) {
      StatementPtr loop = makeFor(nullptr, nullptr, nullptr);
      loop->begin = target;
      loop->end = current + 1;
      Statement* added = context.append(std::move(loop));
      if (first) Statement::moveSiblings(first, added, added, nullptr);
      co_return true;
    }
  }
  context.append(makeContinue());
  co_return true;
}

Task enumerate(Context& context, const ActionRecord&) {
  OperandPtr object = context.pop();
  const RecordSet& records = context.records();
  const int32_t current = context.currentIndex;
  const int32_t limit = std::min(context.end(), records.size());
  // The loop head stores each name in a register, tests it against null
  // and leaves the loop on null.
  const bool stored = current + 1 < limit && records[current + 1].action() == ActionCode::StoreRegister;
  const uint8_t r = stored ? records[current + 1].as<ActionStoreRegister>().registerNumber : 0;
  int32_t test = current + 1;
  while (test < limit && records[test].action() != ActionCode::If) ++test;
  if (test >= limit) co_return true;
  const int32_t exit = records.indexAt(test + 1, records[test].as<ActionBranch>().offset);
  if (exit <= test + 1 || exit > limit) co_return true;
  const ActionCode backEdge = records[exit - 1].action();
  if (backEdge != ActionCode::Jump && backEdge != ActionCode::If) co_return true;

  // The loop variable: the author's, when the loop starts by assigning the
  // register to it; otherwise one of our own.
  OperandPtr variable;
  bool declared = false;
  int32_t bodyStart = test + 1;
  if (stored && test + 2 < exit - 1 && records[test + 1].action() == ActionCode::Push) {
    const auto& values = records[test + 1].as<ActionPush>().values;
    const ActionCode assign = records[test + 2].action();
    if (values.size() == 2 && values[1].type == PushValue::Type::Register && values[1].integer == r &&
        values[0].type != PushValue::Type::Register &&
        (assign == ActionCode::SetVariable || assign == ActionCode::DefineLocal)) {
      // name = r (a variable) or var name = r (a local of a function).
      Context scratch(context, context.current(), test + 1, test + 2);
      scratch.currentIndex = test + 1;
      push(scratch, records[test + 1]);
      scratch.pop();
      OperandPtr name = scratch.pop();
      if (name->is(OperandKind::StringLiteral) && isValidIdentifier(name->text.view())) {
        name->makeIdentifier(NameRole::LocalName);
        variable = std::move(name);
        declared = assign == ActionCode::DefineLocal;
        bodyStart = test + 3;
      }
    } else if (values.size() == 1 && values[0].type == PushValue::Type::Register && values[0].integer == r &&
               records[test + 2].action() == ActionCode::StoreRegister && test + 3 < exit - 1 &&
               records[test + 3].action() == ActionCode::Pop) {
      // r2 = r: a register variable of a function.
      const uint8_t k = records[test + 2].as<ActionStoreRegister>().registerNumber;
      Decompiler& decompiler = context.decompiler();
      declared = !decompiler.registerName(k);
      if (declared) decompiler.setRegisterName(k, makeTemporary(k));
      decompiler.setRegisterValue(k, decompiler.registerName(k)->clone());
      variable = decompiler.registerName(k)->clone();
      bodyStart = test + 4;
    }
  }
  if (!variable) {
    const int32_t n = forInDepth(context.current());
    variable = makeIdentifier(n > 0 ? String::format(u"__prop%d", n) : String(u"__prop"), NameRole::LocalName);
    declared = true;
  }

  StatementPtr owned = makeForIn(variable->clone(), std::move(object), declared);
  owned->begin = current;
  owned->end = exit;
  Statement* loop = context.append(std::move(owned));
  Context body(context, *loop, bodyStart, exit - 1);
  if (stored)
    context.decompiler().setRegisterValue(r, variable->clone());
  else
    body.push(variable->clone());
  const bool evaluated = co_await evaluateLoop(body);
  context.nextIndex = exit;
  co_return evaluated;
}

}  // namespace orvex::as2::evaluate
