// Comparison and searches over expressions, all with explicit stacks.
#include <cmath>
#include <utility>

#include "code/function.h"
#include "code/multiname.h"
#include "code/operand.h"
#include "code/statement.h"
#include "code/tree_walk.h"

namespace orvex {

// ---------------------------------------------------------------------------
// Equality

namespace {

// Compares expression trees, tests them for side effects, and finds, counts and collects
// sub-expressions, each with a heap stack instead of recursion. EqualityWalk splits equality into
// two steps: node() compares what two nodes hold themselves and pushes their child pairs through
// pair(), lists() and multinames(), and run() pops pairs until one differs or none are left.
// find() walks children in evaluation order through findStep(), keeping the chain of ancestors as
// FindFrames, and matchResult() reads that chain to decide between 0 and 1. count() and collect()
// share appendSubOperands(). The Multiname and Function versions apply the Operand walks to each
// of their own parts.
class EqualityWalk {
 public:
  // Queues a pair of optional operands: both absent is equal, one absent
  // is not.
  bool pair(const Operand* a, const Operand* b) {
    // A true result only means nothing differs yet; the queued pair is compared later in run().
    if (!a || !b) return !a && !b;
    pending_.emplace_back(a, b);
    return true;
  }
  bool lists(const OperandList* a, const OperandList* b) {
    if (!a || !b) return !a && !b;
    // Sizes are checked before any item is queued, so lists of different lengths fail without
    // walking either one.
    if (a->items.size() != b->items.size()) return false;
    for (size_t i = 0; i < a->items.size(); ++i)
      if (!pair(a->items[i].get(), b->items[i].get())) return false;
    return true;
  }
  bool multinames(const Multiname* a, const Multiname* b) {
    if (!a || !b) return !a && !b;
    // The parts are queued left to right and stop at the first null mismatch; type arguments are
    // compared item by item through lists().
    return pair(a->object.get(), b->object.get()) && pair(a->ns.get(), b->ns.get()) &&
           pair(a->name.get(), b->name.get()) && lists(a->typeArguments.get(), b->typeArguments.get());
  }
  // Compares what the two nodes hold themselves and queues their subtrees.
  bool node(const Operand& a, const Operand& b);
  bool run() {
    while (!pending_.empty()) {
      // Pairs are copied before the pop and come off in last-in order; the result does not depend
      // on that order, since any mismatch gives false.
      const auto [a, b] = pending_.back();
      pending_.pop_back();
      // An early false leaves pairs on the stack, which is harmless because each walk is used once
      // and then dropped.
      if (!node(*a, *b)) return false;
    }
    return true;
  }

 private:
  std::vector<std::pair<const Operand*, const Operand*>> pending_;
};

bool EqualityWalk::node(const Operand& a, const Operand& b) {
    // Kinds are checked first so that the payload accessors below return the payload of that kind
    // on both sides.
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
      case OperandKind::Float: {
        const float d = a.floatValue() - b.floatValue();
        return std::fabs(d) < 0.000001f;
      }
      case OperandKind::Double: return std::fabs(a.doubleValue() - b.doubleValue()) < 0.000001;
      case OperandKind::Integer:
      case OperandKind::UnsignedInteger:
      // Unsigned values are compared through the int32 member of the shared union, which holds the
      // same bits.
      case OperandKind::Temporary: return a.integerValue() == b.integerValue();
      case OperandKind::Byte: return a.byteValue() == b.byteValue();
      case OperandKind::StringLiteral:
      case OperandKind::NamespaceLiteral:
      case OperandKind::Identifier:
      case OperandKind::AccessNamespace: return a.text == b.text;
      case OperandKind::ObjectLiteral: {
        const Object* x = a.object();
        const Object* y = b.object();
        // Both payloads absent counts as equal, one absent as different.
        if (!x || !y) return !x && !y;
        if (x->entries.size() != y->entries.size()) return false;
        for (size_t i = 0; i < x->entries.size(); ++i) {
          if (!pair(x->entries[i].key.get(), y->entries[i].key.get())) return false;
          if (!pair(x->entries[i].value.get(), y->entries[i].value.get())) return false;
        }
        return true;
      }
      case OperandKind::ArrayLiteral: return lists(a.elements(), b.elements());
      case OperandKind::FunctionLiteral: {
        // Function literals are told apart by where their code came from.
        const Function* x = a.function();
        const Function* y = b.function();
        // A function literal without a body never compares equal, not even to itself.
        return x && y && x->body && y->body && x->body->begin == y->body->begin && x->body->end == y->body->end;
      }
      case OperandKind::Call: {
        const CallNode* x = a.call();
        const CallNode* y = b.call();
        if (!x || !y) return !x && !y;
        if (!pair(x->callee.get(), y->callee.get())) return false;
        if (x->arguments.size() != y->arguments.size()) return false;
        for (size_t i = 0; i < x->arguments.size(); ++i)
          if (!pair(x->arguments[i].get(), y->arguments[i].get())) return false;
        return true;
      }
      case OperandKind::Operator: {
        const OperatorNode* x = a.operatorNode();
        const OperatorNode* y = b.operatorNode();
        if (!x || !y) return !x && !y;
        return x->code == y->code && pair(x->a.get(), y->a.get()) && pair(x->b.get(), y->b.get()) &&
               pair(x->c.get(), y->c.get());
      }
      case OperandKind::MultinameRef: return multinames(a.multiname(), b.multiname());
      default: return true;  // Undefined, Null, True, False, NaN: the kind says it all
    }
}

}  // namespace

bool Operand::equals(const Operand& other) const {
  // Leaves compare without touching the heap.
  EqualityWalk walk;
  // node() compares the two roots directly and queues their children; run() then compares the
  // queue.
  return walk.node(*this, other) && walk.run();
}

bool Multiname::equals(const Multiname& other) const {
  EqualityWalk walk;
  return walk.multinames(this, &other) && walk.run();
}

// ---------------------------------------------------------------------------
// Side effects

bool Operand::hasSideEffects() const {
  std::vector<const Operand*> pending{this};
  while (!pending.empty()) {
    const Operand* op = pending.back();
    pending.pop_back();
    // Any call counts, whatever its callee.
    if (op->is(OperandKind::Call)) return true;
    const OperatorNode* node = op->operatorNode();
    // Only operators are descended, so an array or object literal holding a call, such as [f()],
    // reports no side effect.
    if (!node) continue;
    // Codes outside the table get kUnknownOperatorRow, which has no side effect.
    if (operatorRow(node->code).sideEffect) return true;
    // The operands in order, up to the first absent one.
    for (const OperandPtr* sub : {&node->a, &node->b, &node->c}) {
      // An absent a hides b and c from the search.
      if (!*sub) break;
      pending.push_back(sub->get());
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// find

namespace {

// A default-constructed step has end set, which findStep returns for an index past the last
// sub-operand.
struct FindStep {
  const Operand* operand = nullptr;
  bool conditional = false;  // evaluated only under a condition
  bool end = true;           // no sub-operand with this index
};

FindStep searchedStep(const Operand* operand, bool conditional) { return {operand, conditional, false}; }

// The `index`-th sub-operand that find() searches, in evaluation order.
FindStep findStep(const Operand& op, size_t index) {
  switch (op.kind()) {
    case OperandKind::ArrayLiteral: {
      const OperandList* list = op.elements();
      if (!list || index >= list->items.size()) return {};
      return searchedStep(list->items[index].get(), false);
    }
    case OperandKind::ObjectLiteral: {  // the values; keys are not evaluated
      const Object* object = op.object();
      if (!object || index >= object->entries.size()) return {};
      return searchedStep(object->entries[index].value.get(), false);
    }
    case OperandKind::Call: {
      const CallNode* call = op.call();
      // Index 0 is the callee and index i the argument i-1, so a call with 2 arguments has steps
      // 0, 1 and 2 and ends at 3.
      if (!call || index > call->arguments.size()) return {};
      return searchedStep(index == 0 ? call->callee.get() : call->arguments[index - 1].get(), false);
    }
    case OperandKind::Operator: {
      const OperatorNode* node = op.operatorNode();
      if (!node || index > 2) return {};
      const Operand* subs[3] = {node->a.get(), node->b.get(), node->c.get()};
      switch (node->code) {
        // The condition always runs; either branch runs only when chosen, so both are conditional.
        case OperatorCode::Conditional: return searchedStep(subs[index], index > 0);
        case OperatorCode::LogicalAnd:
        case OperatorCode::LogicalOr:
          // Only a and b exist here; the right side is conditional because it may be skipped.
          if (index == 2) return {};
          return searchedStep(subs[index], index > 0);
        // An absent operand gives a step with a null operand that is not the end, so find() skips
        // it and goes on to the next index.
        default: return searchedStep(subs[index], false);
      }
    }
    case OperandKind::MultinameRef: {  // object, then name
      const Multiname* name = op.multiname();
      if (!name || index > 1) return {};
      // The namespace and the type arguments are not searched.
      return searchedStep(index == 0 ? name->object.get() : name->name.get(), false);
    }
    default: return {};  // function bodies are never searched
  }
}

struct FindFrame {
  const Operand* node;
  size_t next;  // index of the next sub-operand to search
};

// The result for a match reached along `path`: 0 unless, at some level,
// the branch taken is conditional or an earlier sibling has side effects.
int matchResult(const std::vector<FindFrame>& path) {
  for (const FindFrame& frame : path) {
    // find() advances next before it descends or matches, so next - 1 is the branch on the path.
    // In f(g(), x), searching for x gives taken 2; earlier step 1 is g(), a call, so the result is
    // 1.
    const size_t taken = frame.next - 1;
    if (findStep(*frame.node, taken).conditional) return 1;
    for (size_t i = 0; i < taken; ++i) {
      const FindStep earlier = findStep(*frame.node, i);
      // Null earlier siblings are skipped.
      if (earlier.operand && earlier.operand->hasSideEffects()) return 1;
    }
  }
  return 0;
}

}  // namespace

int Operand::find(const Operand& x) const {
  // The root itself matching needs no path and gives 0.
  if (equals(x)) return 0;
  // Depth first in evaluation order; the first match decides.
  std::vector<FindFrame> path{{this, 0}};
  while (!path.empty()) {
    // This reference is invalidated by the push_back below, so it must not be used after a child
    // is pushed.
    FindFrame& frame = path.back();
    const FindStep step = findStep(*frame.node, frame.next);
    if (step.end) {
      path.pop_back();
      continue;
    }
    ++frame.next;
    if (!step.operand) continue;
    // The path holds every ancestor of the match, each with next already past the taken branch.
    if (step.operand->equals(x)) return matchResult(path);
    path.push_back({step.operand, 0});
  }
  return -1;
}

// Treats the operands as a sequence evaluated in order: the first that contains x decides. A 0
// becomes 1 when an earlier operand has side effects. Null entries are skipped.
int findAmong(std::span<const Operand* const> operands, const Operand& x) {
  for (size_t i = 0; i < operands.size(); ++i) {
    if (!operands[i]) continue;
    const int result = operands[i]->find(x);
    if (result == -1) continue;
    if (result == 0) {
      for (size_t j = 0; j < i; ++j)
        if (operands[j] && operands[j]->hasSideEffects()) return 1;
    }
    return result;
  }
  return -1;
}

int Multiname::find(const Operand& x) const {
  // The namespace and type arguments are not searched, matching findStep for MultinameRef.
  const Operand* parts[2] = {object.get(), name.get()};
  return findAmong(parts, x);
}

// ---------------------------------------------------------------------------
// count and collect

void appendSubOperands(const Operand& op, bool typeArguments, std::vector<Operand*>& out) {
  auto add = [&out](const OperandPtr& p) {
    if (p) out.push_back(p.get());
  };
  switch (op.kind()) {
    case OperandKind::ObjectLiteral:
      // Keys are listed as well as values, whereas find() searches values only.
      if (const Object* object = op.object())
        for (const auto& e : object->entries) {
          add(e.key);
          add(e.value);
        }
      break;
    case OperandKind::ArrayLiteral:
      if (const OperandList* list = op.elements())
        for (const auto& item : list->items) add(item);
      break;
    case OperandKind::Call:
      if (const CallNode* call = op.call()) {
        add(call->callee);
        for (const auto& a : call->arguments) add(a);
      }
      break;
    case OperandKind::Operator:
      if (const OperatorNode* node = op.operatorNode()) {
        add(node->a);
        add(node->b);
        add(node->c);
      }
      break;
    // Parameter names and types, defaults and the return type are listed; the body is not.
    case OperandKind::FunctionLiteral:
      if (const Function* f = op.function()) {
        for (const auto& p : f->parameters) {
          add(p.name);
          add(p.type);
        }
        for (const auto& d : f->defaults) add(d);
        add(f->returnType);
      }
      break;
    case OperandKind::MultinameRef:
      if (const Multiname* m = op.multiname()) {
        add(m->object);
        add(m->ns);
        add(m->name);
        if (typeArguments && m->typeArguments)
          for (const auto& t : m->typeArguments->items) add(t);
      }
      break;
    default: break;
  }
}

int Operand::count(const Operand& x) const {
  int found = 0;
  // The stack holds non-const pointers only so that appendSubOperands can be shared with
  // collect().
  std::vector<Operand*> pending{const_cast<Operand*>(this)};
  while (!pending.empty()) {
    const Operand* op = pending.back();
    pending.pop_back();
    // A match is not descended, so counting a in a + a gives 2, and an x nested inside a match of
    // x is not counted again.
    if (op->equals(x)) {
      ++found;
      continue;
    }
    // Type arguments of multinames are left out of the count.
    appendSubOperands(*op, false, pending);
  }
  return found;
}

void Operand::collect(OperandMask mask, std::vector<Operand*>& out) {
  // Matching nodes are still descended, unlike in count(); subs is reused across iterations to
  // avoid reallocating.
  std::vector<Operand*> pending{this};
  std::vector<Operand*> subs;
  while (!pending.empty()) {
    Operand* op = pending.back();
    pending.pop_back();
    if (op->isAnyOf(mask)) out.push_back(op);
    subs.clear();
    appendSubOperands(*op, true, subs);
    // Reversed, so that they come off the stack in order.
    pending.insert(pending.end(), subs.rbegin(), subs.rend());
  }
}

int Multiname::count(const Operand& x) const {
  int found = 0;
  // Type arguments are not counted here, although collect() below visits them.
  for (const OperandPtr* p : {&object, &ns, &name})
    if (*p) found += (*p)->count(x);
  return found;
}

void Multiname::collect(OperandMask mask, std::vector<Operand*>& out) {
  for (OperandPtr* p : {&object, &ns, &name})
    if (*p) (*p)->collect(mask, out);
  if (typeArguments)
    for (auto& t : typeArguments->items)
      if (t) t->collect(mask, out);
}

// Visits the same parts that appendSubOperands lists for a function literal: parameter names and
// types, defaults and the return type.
int Function::count(const Operand& x) const {
  int found = 0;
  for (const auto& p : parameters) {
    if (p.name) found += p.name->count(x);
    if (p.type) found += p.type->count(x);
  }
  for (const auto& d : defaults)
    if (d) found += d->count(x);
  if (returnType) found += returnType->count(x);
  return found;
}

void Function::collect(OperandMask mask, std::vector<Operand*>& out) {
  for (auto& p : parameters) {
    if (p.name) p.name->collect(mask, out);
    if (p.type) p.type->collect(mask, out);
  }
  for (auto& d : defaults)
    if (d) d->collect(mask, out);
  if (returnType) returnType->collect(mask, out);
}

}  // namespace orvex
