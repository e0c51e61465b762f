/*
 * Implements the statement tree: child-list linking, pre-order navigation, the mapping from
 * payload roles to operand slots, the operand searches, and one factory per kind. Each statement
 * keeps parent, first, last, previous and next pointers, and every edit of the child list has to
 * keep all of them consistent. Payload operands live in a five-entry array: entries 0 to 3 hold
 * operand slots 1 to 4 in the order of the kind list, and entry 4 is a spare. The factories fill
 * that array through operandSlot, so slotFor, find, collect and the factories must all agree on
 * the same per-kind layout.
 */
#include "code/statement.h"

#include <cassert>
#include <limits>
#include <utility>

#include "code/tree_walk.h"

namespace orvex {

Statement::~Statement() {
  // Releasing the children and payload is handed to TreeDisposer, a friend that can reach the
  // private links and slots.
  TreeDisposer disposer;
  disposer.releaseContent(*this);
}

void Statement::setInstruction(int32_t position) {
  // Does nothing when either bound is already set, keeping any earlier range. Also does nothing
  // for the largest int32 position, where position + 1 would overflow. Position 7 gives the range
  // [7, 8).
  if (begin != -1 || end != -1 || position == std::numeric_limits<int32_t>::max()) return;
  begin = position;
  end = position + 1;
}

// ---------------------------------------------------------------------------
// Child list

void Statement::link(Statement* child, Statement* before) {
  // The parent is set on both paths. The child's own previous and next pointers are overwritten,
  // so it must not still sit in another list.
  child->parent_ = this;
  // Appending: the old last child, or firstChild_ when the list is empty, now points to the child.
  if (!before) {
    child->previous_ = lastChild_;
    child->next_ = nullptr;
    if (lastChild_) lastChild_->next_ = child;
    else firstChild_ = child;
    lastChild_ = child;
    return;
  }
  // Inserting before a node of another parent would rewrite that other list's pointers, so
  // `before` has to be one of this statement's children. This path never changes lastChild_,
  // because the child always lands ahead of an existing node.
  assert(before->parent_ == this);
  child->next_ = before;
  child->previous_ = before->previous_;
  if (before->previous_) before->previous_->next_ = child;
  else firstChild_ = child;
  before->previous_ = child;
}

Statement* Statement::appendChild(StatementPtr child) {
  // Ownership moves from the pointer into the list, which owns its members through firstChild_ and
  // the next_ chain.
  Statement* raw = child.release();
  link(raw, nullptr);
  return raw;
}

Statement* Statement::insertBefore(StatementPtr child, Statement* before) {
  Statement* raw = child.release();
  link(raw, before);
  return raw;
}

StatementPtr Statement::unlinkChild(Statement* child) {
  assert(child && child->parent_ == this);
  // Neighbours are bridged, and the first or last pointer moves when the child was at an end.
  // Clearing the child's links lets it be linked again elsewhere.
  if (child->previous_) child->previous_->next_ = child->next_;
  else firstChild_ = child->next_;
  if (child->next_) child->next_->previous_ = child->previous_;
  else lastChild_ = child->previous_;
  child->parent_ = child->previous_ = child->next_ = nullptr;
  return StatementPtr(child);
}

Statement* Statement::removeChild(Statement* child) {
  // Read before unlinking, because unlinkChild clears child->next_.
  Statement* next = child->next_;
  // The temporary owner returned here is destroyed at the end of this statement, and that deletes
  // the child.
  unlinkChild(child);  // the returned owner deletes it
  return next;
}

void Statement::clearChildren() {
  while (firstChild_) removeChild(firstChild_);
}

Statement* Statement::moveSiblings(Statement* first, Statement* stop, Statement* newParent, Statement* before) {
  Statement* s = first;
  // The loop stops at `stop`, at the end of the list, or at a node without a parent. Each node is
  // unlinked from its current parent, so `first` need not belong to `newParent`.
  while (s && s != stop && s->parent_) {
    // Captured before the move, because insertBefore rewrites s->next_.
    Statement* next = s->next_;
    newParent->insertBefore(s->parent_->unlinkChild(s), before);
    s = next;
  }
  return stop;
}

bool Statement::isLoop() const {
  switch (kind_) {
    case StatementKind::For:
    case StatementKind::ForIn:
    case StatementKind::ForEachIn:
    case StatementKind::While:
    case StatementKind::DoWhile: return true;
    default: return false;
  }
}

Statement* Statement::nextAfterSubtree(const Statement* root) const {
  // Climbs from this statement through its ancestors and takes the first next sibling found. The
  // climb never looks at `root`'s own siblings, and it returns null at once when this statement is
  // `root`. Example: C is B's last child and D follows B, so from C the loop moves up to B and
  // returns D.
  for (const Statement* s = this; s && s != root; s = s->parent_)
    if (s->next_) return s->next_;
  return nullptr;
}

Statement* Statement::nextInOrder(const Statement* root) const {
  return firstChild_ ? firstChild_ : nextAfterSubtree(root);
}

Statement* Statement::previousInOrder() const {
  // A first child is preceded by its parent.
  if (!previous_) return parent_;
  // Otherwise it descends through last children of the previous sibling down to a leaf, which is
  // the last node of that subtree in pre-order.
  Statement* s = previous_;
  while (s->lastChild_) s = s->lastChild_;
  return s;
}

StatementPtr Statement::clone() const { return TreeCopier().copy(*this); }

bool Statement::isCallTo(std::u16string_view name) const {
  // Only a CallStmt whose callee is a plain Identifier qualifies. The text is compared exactly,
  // with case kept.
  if (kind_ != StatementKind::CallStmt || !call_ || !call_->callee) return false;
  const Operand& callee = *call_->callee;
  return callee.is(OperandKind::Identifier) && callee.text.view() == name;
}

// ---------------------------------------------------------------------------
// Payload

OperandPtr& Statement::slotFor(Role role) {
  using K = StatementKind;
  // Maps a role to an array index, which is the operand slot number minus one. Example: FieldDecl
  // is built as access, name, value, type, so value sits at index 2 and type at index 3. Changing
  // a factory's argument order needs a matching change here and in find and collect.
  int slot = -1;
  switch (role) {
    case kCondition:
      if (kind_ == K::If || kind_ == K::ElseIf || kind_ == K::For || kind_ == K::While || kind_ == K::DoWhile) slot = 0;
      break;
    case kSubject:
      if (kind_ == K::Switch) slot = 0;
      break;
    case kValue:
      if (kind_ == K::Case || kind_ == K::Throw || kind_ == K::Return || kind_ == K::VarDecl || kind_ == K::Assign)
        slot = 0;
      else if (kind_ == K::FieldDecl || kind_ == K::NamespaceDecl)
        slot = 2;
      break;
    case kVariable:
      if (kind_ == K::ForIn || kind_ == K::ForEachIn || kind_ == K::Catch) slot = 0;
      break;
    case kObject:
      if (kind_ == K::ForIn || kind_ == K::ForEachIn) slot = 1;
      else if (kind_ == K::With) slot = 0;
      break;
    case kType:
      if (kind_ == K::Catch) slot = 1;
      else if (kind_ == K::VarDecl) slot = 2;
      else if (kind_ == K::FieldDecl) slot = 3;
      break;
    case kFrame:
      if (kind_ == K::IfFrameLoaded) slot = 0;
      break;
    case kTarget:
      if (kind_ == K::TellTarget) slot = 0;
      else if (kind_ == K::Assign) slot = 1;
      break;
    case kName:
      if (kind_ == K::FunctionDecl || kind_ == K::Label || kind_ == K::Package || kind_ == K::Import ||
          kind_ == K::UseNamespace)
        slot = 0;
      else if (kind_ == K::VarDecl || kind_ == K::FieldDecl || kind_ == K::MethodDecl ||
               kind_ == K::NamespaceDecl || kind_ == K::ClassDecl)
        slot = 1;
      break;
    case kExpression:
      if (kind_ == K::ExprStmt) slot = 0;
      break;
    case kAccess:
      if (kind_ == K::FieldDecl || kind_ == K::MethodDecl || kind_ == K::NamespaceDecl || kind_ == K::ClassDecl)
        slot = 0;
      break;
    case kBaseClass:
      if (kind_ == K::ClassDecl) slot = 2;
      break;
    case kSource:
      if (kind_ == K::Embed) slot = 0;
      break;
    case kMimeType:
      if (kind_ == K::Embed) slot = 1;
      break;
    case kRoleCount: break;
  }
  assert(slot >= 0 && "the statement kind has no such payload");
  // In release builds a role the kind lacks yields the spare entry. It is reset first, so nothing
  // stored through an earlier mismatch can be read back, and anything stored now is dropped at the
  // next mismatch.
  if (slot < 0) {
    operands_[kSpareSlot].reset();
    return operands_[kSpareSlot];
  }
  return operands_[slot];
}

OperandPtr& Statement::condition() { return slotFor(kCondition); }
OperandPtr& Statement::subject() { return slotFor(kSubject); }
OperandPtr& Statement::value() { return slotFor(kValue); }
OperandPtr& Statement::variable() { return slotFor(kVariable); }
OperandPtr& Statement::object() { return slotFor(kObject); }
OperandPtr& Statement::type() { return slotFor(kType); }
OperandPtr& Statement::frame() { return slotFor(kFrame); }
OperandPtr& Statement::target() { return slotFor(kTarget); }
OperandPtr& Statement::name() { return slotFor(kName); }
OperandPtr& Statement::expression() { return slotFor(kExpression); }
OperandPtr& Statement::access() { return slotFor(kAccess); }
OperandPtr& Statement::baseClass() { return slotFor(kBaseClass); }
OperandPtr& Statement::source() { return slotFor(kSource); }
OperandPtr& Statement::mimeType() { return slotFor(kMimeType); }

OperandPtr& Statement::operandSlot(int number) {
  // Slot numbers count from 1, so slot n is array index n - 1. Out-of-range numbers get the same
  // spare-entry fallback as slotFor.
  if (number >= 1 && number <= 4) return operands_[number - 1];
  assert(false && "operand slots are numbered 1 to 4");
  operands_[kSpareSlot].reset();
  return operands_[kSpareSlot];
}

void Statement::setInit(StatementPtr init) {
  // The init gets the For as its parent but no sibling links. It is reached through init_ and
  // never through the child list.
  if (init) init->parent_ = this;
  init_ = std::move(init);
}

void Statement::setStep(StatementPtr step) {
  if (step) step->parent_ = this;
  step_ = std::move(step);
}

StatementPtr Statement::takeInit() {
  // The parent is cleared so the statement handed out does not point back to the For.
  if (init_) init_->parent_ = nullptr;
  return std::move(init_);
}

StatementPtr Statement::takeStep() {
  if (step_) step_->parent_ = nullptr;
  return std::move(step_);
}

// ---------------------------------------------------------------------------
// Searches over the payload

int Statement::find(const Operand& x) const {
  using K = StatementKind;
  // Kinds with no searched operand return -1 without looking at any slot.
  switch (kind_) {
    case K::Block: case K::Else: case K::Default: case K::Try: case K::Catch: case K::Finally:
    case K::FunctionDecl: case K::InitClip: case K::EventHandler: case K::MethodDecl: case K::ClassDecl:
    case K::Embed: case K::Comment:
      return -1;
    case K::ForIn:
    // Only the object is searched; the loop variable is left out.
    case K::ForEachIn: return operands_[1] ? operands_[1]->find(x) : -1;
    case K::Assign: {
      // The target's parts are evaluated before the value.
      const Operand* parts[2] = {operands_[1].get(), operands_[0].get()};
      return findAmong(parts, x);
    }
    case K::CallStmt: {
      // The callee is searched before the arguments, in argument order.
      if (!call_) return -1;
      std::vector<const Operand*> parts;
      parts.reserve(call_->arguments.size() + 1);
      parts.push_back(call_->callee.get());
      for (const auto& a : call_->arguments) parts.push_back(a.get());
      return findAmong(parts, x);
    }
    case K::FieldDecl:
    // Only the value at index 2 is searched, not the access, name or type.
    case K::NamespaceDecl: return operands_[2] ? operands_[2]->find(x) : -1;
    default: return operands_[0] ? operands_[0]->find(x) : -1;
  }
}

int Statement::count(const Operand& x) const {
  // Unlike find and collect, this counts over every slot whatever the kind. It also adds init,
  // step, function, call and interfaces, so payload that find or collect skips is counted too.
  int found = 0;
  for (int i = 0; i < 4; ++i)
    if (operands_[i]) found += operands_[i]->count(x);
  if (init_) found += init_->count(x);
  if (step_) found += step_->count(x);
  if (function_) found += function_->count(x);
  if (call_) {
    if (call_->callee) found += call_->callee->count(x);
    for (const auto& a : call_->arguments)
      if (a) found += a->count(x);
  }
  if (interfaces_)
    for (const auto& i : interfaces_->items)
      if (i) found += i->count(x);
  return found;
}

// Appends matching operands in the order of each kind's comments, so callers see them in source
// order rather than slot order.
void Statement::collect(OperandMask mask, std::vector<Operand*>& out) {
  using K = StatementKind;
  auto visit = [&](int slot) {
    if (operands_[slot]) operands_[slot]->collect(mask, out);
  };
  switch (kind_) {
    case K::Else: case K::Default: case K::Try: case K::Finally: case K::InitClip: case K::EventHandler:
    case K::Embed: case K::Comment:
      return;
    case K::For:
      // For: init, then condition, then step, as a for header reads.
      if (init_) init_->collect(mask, out);
      visit(0);
      if (step_) step_->collect(mask, out);
      return;
    case K::ForIn: case K::ForEachIn: case K::Catch:  // variable, then object or type
      visit(0);
      visit(1);
      return;
    case K::VarDecl:  // name, type, value
      // VarDecl is stored as value, name, type, but visited as name, type, value.
      visit(1);
      visit(2);
      visit(0);
      return;
    case K::Assign:  // target, value
      visit(1);
      visit(0);
      return;
    case K::CallStmt:
      if (call_) {
        if (call_->callee) call_->callee->collect(mask, out);
        for (auto& a : call_->arguments)
          if (a) a->collect(mask, out);
      }
      return;
    case K::FunctionDecl:
      visit(0);
      if (function_) function_->collect(mask, out);
      return;
    case K::FieldDecl:  // access, name, type, value
      // FieldDecl type (index 3) comes before value (index 2).
      visit(0);
      visit(1);
      visit(3);
      visit(2);
      return;
    case K::MethodDecl:
      visit(0);
      visit(1);
      if (function_) function_->collect(mask, out);
      return;
    case K::NamespaceDecl:
      visit(0);
      visit(1);
      visit(2);
      return;
    case K::ClassDecl:
      visit(0);
      visit(1);
      visit(2);
      if (interfaces_)
        for (auto& i : interfaces_->items)
          if (i) i->collect(mask, out);
      return;
    default:
      // Covers Block, Break and Continue as well; their slot 0 is empty, so nothing is added.
      visit(0);
      return;
  }
}

// ---------------------------------------------------------------------------
// Factories

namespace {

// All four slots are assigned, null ones included, so a kind with fewer operands simply leaves the
// rest empty.
StatementPtr withSlots(StatementKind kind, OperandPtr s1 = nullptr, OperandPtr s2 = nullptr, OperandPtr s3 = nullptr,
                       OperandPtr s4 = nullptr) {
  auto s = std::make_unique<Statement>(kind);
  s->operandSlot(1) = std::move(s1);
  s->operandSlot(2) = std::move(s2);
  s->operandSlot(3) = std::move(s3);
  s->operandSlot(4) = std::move(s4);
  return s;
}

}  // namespace

StatementPtr makeBlock() { return std::make_unique<Statement>(StatementKind::Block); }
StatementPtr makeIf(OperandPtr condition) { return withSlots(StatementKind::If, std::move(condition)); }
StatementPtr makeElseIf(OperandPtr condition) { return withSlots(StatementKind::ElseIf, std::move(condition)); }
StatementPtr makeElse() { return std::make_unique<Statement>(StatementKind::Else); }
StatementPtr makeSwitch(OperandPtr subject) { return withSlots(StatementKind::Switch, std::move(subject)); }
StatementPtr makeCase(OperandPtr value) { return withSlots(StatementKind::Case, std::move(value)); }
StatementPtr makeDefault() { return std::make_unique<Statement>(StatementKind::Default); }

StatementPtr makeFor(OperandPtr condition, StatementPtr init, StatementPtr step) {
  // setInit and setStep give the init and step statements the For as their parent, which direct
  // member assignment would not.
  auto s = withSlots(StatementKind::For, std::move(condition));
  s->setInit(std::move(init));
  s->setStep(std::move(step));
  return s;
}

StatementPtr makeForIn(OperandPtr variable, OperandPtr object, bool declare) {
  auto s = withSlots(StatementKind::ForIn, std::move(variable), std::move(object));
  // The declare-with-var choice is stored as flag value 1 or 0.
  s->setFlags(declare ? 1 : 0);
  return s;
}

StatementPtr makeForEachIn(OperandPtr variable, OperandPtr object, bool declare) {
  auto s = withSlots(StatementKind::ForEachIn, std::move(variable), std::move(object));
  s->setFlags(declare ? 1 : 0);
  return s;
}

StatementPtr makeWhile(OperandPtr condition) { return withSlots(StatementKind::While, std::move(condition)); }
StatementPtr makeDoWhile(OperandPtr condition) { return withSlots(StatementKind::DoWhile, std::move(condition)); }
StatementPtr makeTry() { return std::make_unique<Statement>(StatementKind::Try); }
StatementPtr makeCatch(OperandPtr variable, OperandPtr type) {
  return withSlots(StatementKind::Catch, std::move(variable), std::move(type));
}
StatementPtr makeFinally() { return std::make_unique<Statement>(StatementKind::Finally); }
StatementPtr makeBreak() { return std::make_unique<Statement>(StatementKind::Break); }
StatementPtr makeContinue() { return std::make_unique<Statement>(StatementKind::Continue); }
StatementPtr makeThrow(OperandPtr value) { return withSlots(StatementKind::Throw, std::move(value)); }
StatementPtr makeReturn(OperandPtr value) { return withSlots(StatementKind::Return, std::move(value)); }
StatementPtr makeWith(OperandPtr object) { return withSlots(StatementKind::With, std::move(object)); }
StatementPtr makeIfFrameLoaded(OperandPtr frame) { return withSlots(StatementKind::IfFrameLoaded, std::move(frame)); }
StatementPtr makeTellTarget(OperandPtr target) { return withSlots(StatementKind::TellTarget, std::move(target)); }

StatementPtr makeVarDecl(OperandPtr value, OperandPtr name, OperandPtr type) {
  return withSlots(StatementKind::VarDecl, std::move(value), std::move(name), std::move(type));
}

StatementPtr makeAssign(OperandPtr value, OperandPtr target) {
  return withSlots(StatementKind::Assign, std::move(value), std::move(target));
}

StatementPtr makeCallStmt(std::unique_ptr<CallNode> call) {
  auto s = std::make_unique<Statement>(StatementKind::CallStmt);
  // The call is stored outside the operand array; only the CallStmt branches of find, count and
  // collect reach it.
  s->call() = std::move(call);
  return s;
}

StatementPtr makeFunctionDecl(OperandPtr name, std::unique_ptr<Function> function) {
  auto s = withSlots(StatementKind::FunctionDecl, std::move(name));
  s->function() = std::move(function);
  return s;
}

StatementPtr makeExprStmt(OperandPtr expression) { return withSlots(StatementKind::ExprStmt, std::move(expression)); }
StatementPtr makeInitClip() { return std::make_unique<Statement>(StatementKind::InitClip); }

StatementPtr makeEventHandler(uint32_t eventFlags) {
  auto s = std::make_unique<Statement>(StatementKind::EventHandler);
  // The event word is stored unchanged; the EventFlag constants describe its bits.
  s->setFlags(eventFlags);
  return s;
}

StatementPtr makeLabel(OperandPtr label) { return withSlots(StatementKind::Label, std::move(label)); }
StatementPtr makePackage(OperandPtr name) { return withSlots(StatementKind::Package, std::move(name)); }
StatementPtr makeImport(OperandPtr name) { return withSlots(StatementKind::Import, std::move(name)); }
StatementPtr makeUseNamespace(OperandPtr ns) { return withSlots(StatementKind::UseNamespace, std::move(ns)); }

StatementPtr makeFieldDecl(OperandPtr access, OperandPtr name, OperandPtr value, OperandPtr type, uint32_t flags) {
  // The arguments come in kind-list order, so value lands in slot 3 and type in slot 4.
  auto s = withSlots(StatementKind::FieldDecl, std::move(access), std::move(name), std::move(value), std::move(type));
  s->setFlags(flags);
  return s;
}

StatementPtr makeMethodDecl(OperandPtr access, OperandPtr name, std::unique_ptr<Function> function, uint32_t flags) {
  auto s = withSlots(StatementKind::MethodDecl, std::move(access), std::move(name));
  s->function() = std::move(function);
  s->setFlags(flags);
  return s;
}

StatementPtr makeNamespaceDecl(OperandPtr access, OperandPtr name, OperandPtr value) {
  return withSlots(StatementKind::NamespaceDecl, std::move(access), std::move(name), std::move(value));
}

StatementPtr makeClassDecl(OperandPtr access, OperandPtr name, OperandPtr baseClass,
                           std::unique_ptr<OperandList> interfaces, uint32_t flags) {
  auto s = withSlots(StatementKind::ClassDecl, std::move(access), std::move(name), std::move(baseClass));
  // Interfaces are kept apart from the operand slots; count and collect walk them, while find does
  // not.
  s->interfaces() = std::move(interfaces);
  s->setFlags(flags);
  return s;
}

StatementPtr makeEmbed(OperandPtr source, OperandPtr mimeType) {
  return withSlots(StatementKind::Embed, std::move(source), std::move(mimeType));
}

StatementPtr makeComment(String text) {
  auto s = std::make_unique<Statement>(StatementKind::Comment);
  s->comment() = std::move(text);
  return s;
}

StatementPtr makeCallStmt(String name, std::vector<OperandPtr> arguments) {
  // The name and arguments are passed to makeCallNode to build the call.
  return makeCallStmt(makeCallNode(std::move(name), std::move(arguments)));
}

StatementPtr makeCallStmt(String name) { return makeCallStmt(std::move(name), std::vector<OperandPtr>()); }

// The fixed-arity overloads pack their operands in order with argumentsOf and forward to the
// vector form.
StatementPtr makeCallStmt(String name, OperandPtr a) { return makeCallStmt(std::move(name), argumentsOf(std::move(a))); }

StatementPtr makeCallStmt(String name, OperandPtr a, OperandPtr b) {
  return makeCallStmt(std::move(name), argumentsOf(std::move(a), std::move(b)));
}

StatementPtr makeCallStmt(String name, OperandPtr a, OperandPtr b, OperandPtr c) {
  return makeCallStmt(std::move(name), argumentsOf(std::move(a), std::move(b), std::move(c)));
}

}  // namespace orvex
