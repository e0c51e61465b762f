/*
 * Tears down and deep-copies code trees with explicit work lists instead of recursion.
 * TreeDisposer moves every child pointer of a node onto its own stacks, so that when the node's
 * unique_ptr is destroyed it owns only empty slots; drain keeps popping and stripping nodes until
 * both stacks are empty. TreeCopier builds each node as a shell with its plain fields copied and
 * pushes one job per child slot; run pops jobs, each of which shells one child and schedules that
 * child's own children. Both drain operands before statements.
 */
#include "code/tree_walk.h"

#include <utility>

namespace orvex {

// ---------------------------------------------------------------------------
// TreeDisposer

void TreeDisposer::add(OperandPtr operand) {
  // Null slots are dropped, so callers can pass any moved-from pointer.
  if (!operand) return;
  if (!operand->hasPayload()) return;  // a leaf goes right away
  // Kept whole: its payload is stripped later by drain, not here.
  operands_.push_back(std::move(operand));
}

void TreeDisposer::add(StatementPtr statement) {
  if (statement) statements_.push_back(std::move(statement));
}

void TreeDisposer::addContent(Function& function) {
  for (auto& p : function.parameters) {
    add(std::move(p.name));
    add(std::move(p.type));
  }
  // The moved-from entries are cleared so the emptied vector holds nothing that could need a deep
  // destructor.
  function.parameters.clear();
  for (auto& d : function.defaults) add(std::move(d));
  function.defaults.clear();
  add(std::move(function.returnType));
  add(std::move(function.body));
}

void TreeDisposer::addContent(Multiname& name) {
  add(std::move(name.object));
  add(std::move(name.ns));
  add(std::move(name.name));
  // The type arguments are an OperandList held by pointer: its items go onto the stack, then the
  // emptied list is reset.
  if (name.typeArguments) addContent(*name.typeArguments);
  name.typeArguments.reset();
}

void TreeDisposer::addContent(OperandList& list) {
  for (auto& item : list.items) add(std::move(item));
  list.items.clear();
}

void TreeDisposer::releasePayload(Operand& operand) {
  // Take the payload out first: the operand is a Null leaf from here on,
  // whatever happens below.
  Operand::Payload payload = std::move(operand.payload_);
  operand.payload_ = std::monostate{};
  operand.kind_ = OperandKind::Null;
  // Each branch moves the node's child operands onto the stack; the node object itself stays in
  // `payload` and is destroyed with it.
  if (auto* p = std::get_if<std::unique_ptr<OperatorNode>>(&payload)) {
    if (*p) {
      add(std::move((*p)->a));
      add(std::move((*p)->b));
      add(std::move((*p)->c));
    }
  } else if (auto* p = std::get_if<std::unique_ptr<CallNode>>(&payload)) {
    if (*p) {
      add(std::move((*p)->callee));
      for (auto& a : (*p)->arguments) add(std::move(a));
      (*p)->arguments.clear();
    }
  } else if (auto* p = std::get_if<std::unique_ptr<Object>>(&payload)) {
    if (*p) {
      for (auto& e : (*p)->entries) {
        add(std::move(e.key));
        add(std::move(e.value));
      }
      (*p)->entries.clear();
    }
  } else if (auto* p = std::get_if<std::unique_ptr<OperandList>>(&payload)) {
    // These three payload kinds share their stripping with releaseContent through the addContent
    // helpers.
    if (*p) addContent(**p);
  } else if (auto* p = std::get_if<std::unique_ptr<Function>>(&payload)) {
    if (*p) addContent(**p);
  } else if (auto* p = std::get_if<std::unique_ptr<Multiname>>(&payload)) {
    if (*p) addContent(**p);
  }
  // `payload` now owns only emptied shells.
}

void TreeDisposer::releaseContent(Statement& s) {
  // Each operand slot of the statement is left null.
  for (auto& op : s.operands_) add(std::move(op));
  add(std::move(s.init_));
  add(std::move(s.step_));
  if (s.function_) addContent(*s.function_);
  s.function_.reset();
  // The arguments vector is not cleared, but every entry in it has been moved out, so the reset
  // below destroys only null pointers.
  if (s.call_) {
    add(std::move(s.call_->callee));
    for (auto& a : s.call_->arguments) add(std::move(a));
  }
  s.call_.reset();
  if (s.interfaces_) addContent(*s.interfaces_);
  s.interfaces_.reset();
  // The children form a linked list held by raw pointers; here each one is cut loose and handed to
  // a StatementPtr on the stack, and the head and tail are cleared first so the statement no
  // longer reaches any of them.
  Statement* child = s.firstChild_;
  s.firstChild_ = s.lastChild_ = nullptr;
  while (child) {
    // Read before the links are nulled on the next line.
    Statement* next = child->next_;
    child->parent_ = child->previous_ = child->next_ = nullptr;
    add(StatementPtr(child));
    child = next;
  }
}

void TreeDisposer::drain() {
  // Stripping one node can push onto either stack, so the loop ends only when both are empty.
  while (!operands_.empty() || !statements_.empty()) {
    if (!operands_.empty()) {
      OperandPtr op = std::move(operands_.back());
      operands_.pop_back();
      // `op` is destroyed at the end of this iteration, when it is already a Null leaf with no
      // payload.
      releasePayload(*op);
    } else {
      StatementPtr s = std::move(statements_.back());
      statements_.pop_back();
      // As with operands, `s` is destroyed here with its operands, payload and children already
      // moved out.
      releaseContent(*s);
    }
  }
}

// ---------------------------------------------------------------------------
// TreeCopier

void TreeCopier::schedule(const OperandPtr& source, OperandPtr& target) {
  // The job stores the address of `target`; that slot must stay put until run reaches the job,
  // which is why every vector of slots is sized before any scheduling.
  if (source) operandJobs_.push_back({source.get(), &target});
}

void TreeCopier::run() {
  while (!operandJobs_.empty() || !statementJobs_.empty()) {
    if (!operandJobs_.empty()) {
      // Copied out of the vector before pop_back, which would otherwise destroy the job being
      // read.
      const OperandJob job = operandJobs_.back();
      operandJobs_.pop_back();
      *job.target = shell(*job.source);
      continue;
    }
    const StatementJob job = statementJobs_.back();
    statementJobs_.pop_back();
    StatementPtr copy = shell(*job.source);
    // Children are appended to their parent's copy; copies stored in a slot (init_, step_, a
    // function body) get their parent link set directly, which is null for a body.
    if (job.appendTo) {
      job.appendTo->appendChild(std::move(copy));
    } else {
      copy->parent_ = job.parent;
      *job.target = std::move(copy);
    }
  }
}

OperandPtr TreeCopier::shell(const Operand& source) {
  // Plain fields are copied here; the payload is rebuilt per alternative, and a payload of any
  // other alternative is left out of the copy.
  auto copy = std::make_unique<Operand>(source.kind_);
  copy->mark = source.mark;
  copy->position = source.position;
  copy->text = source.text;
  copy->value_ = source.value_;
  if (auto* p = std::get_if<std::unique_ptr<OperatorNode>>(&source.payload_); p && *p) {
    auto node = std::make_unique<OperatorNode>();
    // An OperatorNode is rebuilt inline: its code is copied and its three operand slots are
    // scheduled.
    node->code = (*p)->code;
    schedule((*p)->a, node->a);
    schedule((*p)->b, node->b);
    schedule((*p)->c, node->c);
    copy->payload_ = std::move(node);
  } else if (auto* p = std::get_if<std::unique_ptr<CallNode>>(&source.payload_); p && *p) {
    copy->payload_ = shell(**p);
  } else if (auto* p = std::get_if<std::unique_ptr<Object>>(&source.payload_); p && *p) {
    copy->payload_ = shell(**p);
  } else if (auto* p = std::get_if<std::unique_ptr<OperandList>>(&source.payload_); p && *p) {
    copy->payload_ = shell(**p);
  } else if (auto* p = std::get_if<std::unique_ptr<Function>>(&source.payload_); p && *p) {
    copy->payload_ = shell(**p);
  } else if (auto* p = std::get_if<std::unique_ptr<Multiname>>(&source.payload_); p && *p) {
    copy->payload_ = shell(**p);
  }
  // The slots of the returned copy stay null until run fills them in.
  return copy;
}

std::unique_ptr<CallNode> TreeCopier::shell(const CallNode& source) {
  auto copy = std::make_unique<CallNode>();
  schedule(source.callee, copy->callee);
  // Sized once: the scheduled jobs point into the vector.
  copy->arguments.resize(source.arguments.size());
  for (size_t i = 0; i < source.arguments.size(); ++i) schedule(source.arguments[i], copy->arguments[i]);
  return copy;
}

std::unique_ptr<Object> TreeCopier::shell(const Object& source) {
  auto copy = std::make_unique<Object>();
  // Sized before scheduling for the same reason as the call arguments.
  copy->entries.resize(source.entries.size());
  for (size_t i = 0; i < source.entries.size(); ++i) {
    schedule(source.entries[i].key, copy->entries[i].key);
    schedule(source.entries[i].value, copy->entries[i].value);
  }
  return copy;
}

std::unique_ptr<OperandList> TreeCopier::shell(const OperandList& source) {
  auto copy = std::make_unique<OperandList>();
  copy->items.resize(source.items.size());
  for (size_t i = 0; i < source.items.size(); ++i) schedule(source.items[i], copy->items[i]);
  return copy;
}

std::unique_ptr<Function> TreeCopier::shell(const Function& source) {
  auto copy = std::make_unique<Function>();
  copy->restName = source.restName;
  copy->parameters.resize(source.parameters.size());
  for (size_t i = 0; i < source.parameters.size(); ++i) {
    schedule(source.parameters[i].name, copy->parameters[i].name);
    schedule(source.parameters[i].type, copy->parameters[i].type);
  }
  copy->defaults.resize(source.defaults.size());
  for (size_t i = 0; i < source.defaults.size(); ++i) schedule(source.defaults[i], copy->defaults[i]);
  schedule(source.returnType, copy->returnType);
  // A function body is a statement, so it becomes a statement job into `body` with no append
  // target and no parent.
  if (source.body) statementJobs_.push_back({source.body.get(), &copy->body, nullptr, nullptr});
  return copy;
}

std::unique_ptr<Multiname> TreeCopier::shell(const Multiname& source) {
  auto copy = std::make_unique<Multiname>();
  copy->flags = source.flags;
  schedule(source.object, copy->object);
  schedule(source.ns, copy->ns);
  schedule(source.name, copy->name);
  // The type-argument list is shelled at once; only its items wait on the work list.
  if (source.typeArguments) copy->typeArguments = shell(*source.typeArguments);
  return copy;
}

StatementPtr TreeCopier::shell(const Statement& source) {
  auto copy = std::make_unique<Statement>(source.kind_);
  copy->begin = source.begin;
  copy->end = source.end;
  copy->flags_ = source.flags_;
  copy->comment_ = source.comment_;
  // A statement has exactly four operand slots, each scheduled on its own.
  for (int i = 0; i < 4; ++i) schedule(source.operands_[i], copy->operands_[i]);
  // The copies of init_ and step_ get this copy as their parent.
  if (source.init_) statementJobs_.push_back({source.init_.get(), &copy->init_, nullptr, copy.get()});
  if (source.step_) statementJobs_.push_back({source.step_.get(), &copy->step_, nullptr, copy.get()});
  if (source.function_) copy->function_ = shell(*source.function_);
  if (source.call_) copy->call_ = shell(*source.call_);
  if (source.interfaces_) copy->interfaces_ = shell(*source.interfaces_);
  // Last child first, so that the children come off the list, and are
  // appended, in order.
  for (const Statement* child = source.lastChild_; child; child = child->previous_)
    statementJobs_.push_back({child, nullptr, copy.get(), nullptr});
  // The copy is returned with all its slots and children still pending.
  return copy;
}

}  // namespace orvex
