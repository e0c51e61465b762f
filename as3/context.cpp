/*
 * Carries out the Context operations of symbolic execution: copying state into sub-contexts,
 * moving values on and off the stack, appending statements to the block, reading registers, and
 * building property names from multinames. Work that walks or copies data is charged to the shared
 * Evaluation through spend or spendCopy, so a large or looping body runs out of budget. Each
 * statement a context adds is reported with noteStatement. Before any assignment, spill rewrites
 * stack entries that still name the assigned variable.
 */
#include "as3/context.h"

#include <algorithm>

#include "as3/abc_file.h"
#include "as3/decompiler.h"
#include "as3/evaluation.h"
#include "code/pseudo_calls.h"

namespace orvex::as3 {

Context::Context(const MethodSite& site, Statement* block, int32_t rangeBegin, int32_t rangeEnd)
    : block(block), rangeBegin(rangeBegin), rangeEnd(rangeEnd), next(rangeBegin), current(rangeBegin), site_(&site) {}

Context::~Context() = default;

std::unique_ptr<Context> Context::subContext(Statement* target, int32_t from, int32_t to) const {
  // The sub-context runs on the same MethodSite, so owner, code and evaluation stay common to all
  // levels.
  auto sub = std::make_unique<Context>(*site_, target, from, to);
  Evaluation& e = evaluation();
  auto copy = [&e](const Operand* op) {
    if (!op) return OperandPtr();
    OperandPtr c = op->clone();
    e.spendCopy(*c);
    return c;
  };
  // The registers are copied as a vector; their operands are shared const pointers, so the
  // branches share them. Scopes are cloned one by one, and each clone is charged as a copy.
  sub->registers = registers;
  sub->scopes.reserve(scopes.size());
  for (const OperandPtr& op : scopes) sub->scopes.push_back(copy(op.get()));
  sub->stack_.shareAll(stack_);
  // Cost example: 8 registers and 2 scopes charge 8/4 + 2 + 1 = 5.
  e.spend(static_cast<int64_t>(registers.size() / 4 + scopes.size()) + 1);
  return sub;
}

void Context::push(OperandPtr operand) {
  if (!operand) operand = makeUndefined();
  // A position of -1 means none was set. The entry is stamped with the current instruction, and
  // spill uses that stamp to find entries made in this range.
  if (operand->position == -1) operand->position = current;
  stack_.push(std::move(operand));
}

OperandPtr Context::pop() {
  // Whether the top still belongs to a parent's stack must be read before the pop; such an entry
  // is charged as a copy.
  const bool shared = stack_.popsShared();
  OperandPtr top = stack_.pop();
  if (shared) evaluation().spendCopy(*top);
  return top;
}

Statement* Context::append(StatementPtr statement) {
  statement->setInstruction(current);
  Statement* added = block->appendChild(std::move(statement));
  evaluation().noteStatement(block, *added);
  return added;
}

void Context::hoist(OperandPtr expression) {
  OperandPtr t = newTemporary();
  // The assignment takes a clone of the temporary, and the temporary itself goes on the stack.
  append(makeAssign(std::move(expression), t->clone()));
  push(std::move(t));
}

OperandPtr Context::newTemporary() { return owner().newTemporary(); }

Statement* Context::firstStatementFrom(int32_t position) const {
  Statement* found = nullptr;
  int64_t steps = 0;
  // The walk goes backwards while statements begin at or after `position`, so the result is the
  // earliest of that trailing run. Example: children beginning at 3, 5 and 7 with position 5 visit
  // 7 and then 5, stop at 3, return the statement at 5, and charge 2.
  for (Statement* s = block->lastChild(); s && s->begin >= position; s = s->previous()) {
    found = s;
    ++steps;
  }
  evaluation().spend(steps);
  return found;
}

Register* Context::reg(uint32_t index) {
  // Indexes from kMaxRegisters up are not tracked and get no register.
  if (index >= kMaxRegisters) return nullptr;
  if (index >= registers.size()) registers.resize(index + 1);
  return &registers[index];
}

OperandPtr Context::registerValue(uint32_t index) {
  Register* r = index < registers.size() ? &registers[index] : nullptr;
  // This read does not create a register: one that is unassigned or past the vector gives
  // undefined.
  if (!r || !r->value()) return makeUndefined();
  return r->value()->clone();
}

OperandPtr Context::variableOf(uint32_t index) {
  Register* r = reg(index);
  // An untracked register gets a new temporary on every call, since there is nowhere to keep one.
  if (!r) return newTemporary();
  if (!r->variable()) r->setVariable(newTemporary());
  return r->variable()->clone();
}

void Context::spill(const Operand& variable) {
  evaluation().spend(static_cast<int64_t>(depth()));
  auto spilled = [this, &variable](const Operand& entry) {
    // Only entries pushed within this context's range [rangeBegin, rangeEnd) that equal the
    // variable are rewritten.
    return entry.position >= rangeBegin && entry.position < rangeEnd && entry.equals(variable);
  };
  // When a shared entry matches, the stack is charged for taking its own copy of the shared part
  // before own() rewrites entries.
  if (stack_.sharedCount() > 0 && stack_.anyShared(spilled))
    evaluation().spend(static_cast<int64_t>(stack_.ownShared()));
  for (OperandPtr& entry : stack_.own()) {
    if (!entry || !spilled(*entry)) continue;
    const int32_t position = entry->position;
    OperandPtr t = newTemporary();
    t->position = position;
    OperandPtr old = std::move(entry);
    entry = t->clone();
    // The old expression moves into "t = old", and the stack keeps a clone of t, so a value pushed
    // before the assignment still reads the old value.
    StatementPtr assignment = makeAssign(std::move(old), std::move(t));
    // The assignment covers only the instruction where the value was pushed. It is inserted before
    // the first statement at or after that instruction, so it runs ahead of anything evaluated
    // later.
    assignment->begin = position;
    assignment->end = position + 1;
    Statement* added = block->insertBefore(std::move(assignment), firstStatementFrom(position));
    evaluation().noteStatement(block, *added);
  }
}

void Context::assign(OperandPtr target, OperandPtr value) {
  // The spill must come before the append. Example: after "push x; x = 1", the pushed x becomes
  // t1, and "t1 = x" is inserted ahead of "x = 1".
  spill(*target);
  append(makeAssign(std::move(value), std::move(target)));
}

OperandPtr Context::buildMultiname(uint32_t index, bool super, OperandPtr object) {
  const MultinameInfo info = abc().multinameAt(index);
  auto name = std::make_unique<Multiname>();
  auto nameOperand = [this](uint32_t string) {
    // String index 0 stands for any name and prints as "*".
    return makeIdentifier(string == 0 ? String(u"*") : abc().stringAt(string), NameRole::PropertyName);
  };
  switch (info.kind) {
    case kQNameA:
    case kMultinameA: name->flags = Multiname::kAttribute; break;
    case kRTQNameL:
    case kMultinameL: name->flags = Multiname::kRuntimeName; break;
    case kRTQNameLA:
    case kMultinameLA: name->flags = Multiname::kRuntimeName | Multiname::kAttribute; break;
    default: break;
  }
  // The first switch set the flags; this one fills in the namespace and name. Run-time parts are
  // popped in the reverse of their push order.
  switch (info.kind) {
    case kQName:
    case kQNameA:
      name->ns = makeCall(pseudo::kNs, makeUnsignedInteger(info.a));
      name->name = nameOperand(info.b);
      break;
    case kMultiname:
    case kMultinameA:
      if (info.a != 0) name->ns = makeCall(pseudo::kNss, makeUnsignedInteger(info.a));
      name->name = nameOperand(info.b);
      break;
    case kRTQName:
    case kRTQNameA:
      name->ns = pop();
      name->name = nameOperand(info.b);
      break;
    case kRTQNameL:
    case kRTQNameLA:
      // For a late-bound qualified name, the name is on top of the stack and the namespace lies
      // under it.
      name->name = pop();
      name->ns = pop();
      break;
    case kMultinameL:
    case kMultinameLA:
      if (info.a != 0) name->ns = makeCall(pseudo::kNss, makeUnsignedInteger(info.a));
      name->name = pop();
      break;
    default:
      // Any other kind gets an empty type argument list and takes its name from the stack.
      name->typeArguments = std::make_unique<OperandList>();
      name->name = pop();
      break;
  }
  // The object was pushed before the run-time parts, so it is popped after them.
  if (!object) object = pop();
  // An undefined object or a scope object is dropped, so the name prints without an object.
  if (object->is(OperandKind::Undefined) || (object->mark & kScopeMark)) object.reset();
  if (super) object = makeIdentifier(u"super", NameRole::BuiltinName);
  name->object = std::move(object);
  // A namespace converted on the stack is the namespace itself.
  if (name->ns && (name->ns->isOperator(OperatorCode::Cast) || name->ns->isOperator(OperatorCode::Coerce))) {
    // The converted value is the operator's b operand; if that is missing, the namespace becomes
    // undefined.
    OperandPtr inner = std::move(name->ns->operatorNode()->b);
    name->ns = inner ? std::move(inner) : makeUndefined();
  }
  return makeMultinameRef(std::move(name));
}

}  // namespace orvex::as3
