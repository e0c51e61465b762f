// Properties, calls and objects: property reads and writes by multiname,
// the call and construct instructions, object and array literals, function
// literals, slots, and the pieces of for-in loops.
#include <algorithm>

#include "as3/abc_file.h"
#include "as3/context.h"
#include "as3/decompiler.h"
#include "as3/evaluation.h"
#include "as3/operation_families.h"
#include "code/function.h"
#include "code/multiname.h"
#include "code/pseudo_calls.h"

namespace orvex::as3 {

namespace {

// `count` operands from the stack in source order (the last pushed is
// last). A count beyond the stack is paid for from the budget and filled
// with undefined.
std::vector<OperandPtr> popList(Context& c, uint32_t count) {
  // If the budget refuses `count`, an empty list comes back and nothing is popped from the stack.
  std::vector<OperandPtr> list;
  if (!c.evaluation().spend(count)) return list;
  list.resize(count);
  // Filled from the back because the top of the stack is the last argument: with x, y, z pushed
  // and a count of 2, the list is [y, z] and x stays on the stack.
  for (uint32_t i = count; i-- > 0;) list[i] = c.pop();
  return list;
}

OperandPtr superName() { return makeIdentifier(u"super", NameRole::BuiltinName); }

// A Temporary is followed back through the assignments to temporaries in
// the current block to the value it copies.
OperandPtr traceTemporary(Context& c, OperandPtr object) {
  // Every statement looked at is counted, and the total is charged to the budget once the walk
  // ends, whether or not the chain resolved.
  int64_t steps = 0;
  // The walk goes backwards from the block's last statement and stops once the operand is no
  // longer a Temporary or the block's start is reached, so with #1 = o; #2 = #1 a trace from #2
  // ends at o.
  for (Statement* s = c.block->lastChild(); s && object->is(OperandKind::Temporary); s = s->previous()) {
    ++steps;
    // Only an assignment whose target equals the current temporary moves the trace; the value is
    // cloned because the statement keeps its own.
    if (s->is(StatementKind::Assign) && s->target() && s->target()->equals(*object) && s->value())
      object = s->value()->clone();
  }
  c.evaluation().spend(steps);
  return object;
}

// Assigns `value` to the name of slot `slot` of `object`; a slot that no
// trait names keeps its assignment as the call "%setslot"(object, slot,
// value).
void assignSlot(Context& c, OperandPtr object, uint32_t slot, OperandPtr value) {
  OperandPtr target = c.owner().resolveSlot(*object, slot, c.site());
  if (!target) {
    c.append(makeCallStmt(pseudo::kSetSlot, std::move(object), makeUnsignedInteger(slot), std::move(value)));
    return;
  }
  // A slot written with the value it already resolves to, as in x = x, leaves no statement behind.
  if (target->equals(*value)) return;
  c.assign(std::move(target), std::move(value));
}

class OpGetProperty : public Operation {
 public:
  OpGetProperty(uint8_t opcode, bool super) : Operation(opcode), super_(super) {}
  bool execute(Context& c) const override {
    // Operand a is the multiname index; whatever the multiname needs from the stack is left to
    // buildMultiname, and the read is pushed as an expression without writing any statement.
    c.push(c.buildMultiname(static_cast<uint32_t>(a), super_, nullptr));
    return true;
  }

 private:
  bool super_;
};
class OpGetSuper : public OpGetProperty {
 public:
  explicit OpGetSuper(uint8_t opcode) : OpGetProperty(opcode, true) {}
};
// getdescendants reads like a property.
class OpGetDescendants : public OpGetProperty {
 public:
  explicit OpGetDescendants(uint8_t opcode) : OpGetProperty(opcode, false) {}
};

class OpGetLex : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // Same as a property read except that the last argument is undefined rather than null; getlex
    // has no object on the stack to read from.
    c.push(c.buildMultiname(static_cast<uint32_t>(a), false, makeUndefined()));
    return true;
  }
};

// setproperty, initproperty, setsuper.
class OpSetProperty : public Operation {
 public:
  OpSetProperty(uint8_t opcode, bool super) : Operation(opcode), super_(super) {}
  bool execute(Context& c) const override {
    // The value sits above the name's operands on the stack, so it has to come off before
    // buildMultiname takes the rest.
    OperandPtr value = c.pop();
    OperandPtr name = c.buildMultiname(static_cast<uint32_t>(a), super_, nullptr);
    // initproperty gives the same assignment as setproperty; setsuper differs only in the super
    // flag that shapes the target.
    c.assign(std::move(name), std::move(value));
    return true;
  }

 private:
  bool super_;
};
class OpInitProperty : public OpSetProperty {
 public:
  explicit OpInitProperty(uint8_t opcode) : OpSetProperty(opcode, false) {}
};
class OpSetSuper : public OpSetProperty {
 public:
  explicit OpSetSuper(uint8_t opcode) : OpSetProperty(opcode, true) {}
};

class OpDeleteProperty : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // The delete expression is hoisted rather than pushed, the same path the call and construct
    // operations take for their results.
    c.hoist(makeOperator(OperatorCode::Delete, c.buildMultiname(static_cast<uint32_t>(a), false, nullptr)));
    return true;
  }
};

// findpropstrict, findproperty, finddef: the object that has the name is
// found at run time; it stands as the scope object "*", which property
// names drop.
class OpFindProperty : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // The runtime parts of the multiname named by `a` are popped and discarded: the RTQNameL kinds
    // keep both namespace and name on the stack, RTQName a namespace, MultinameL a name, and every
    // other kind nothing.
    switch (c.abc().multinameAt(static_cast<uint32_t>(a)).kind) {
      case kRTQNameL:
      case kRTQNameLA:
        c.pop();
        c.pop();
        break;
      case kRTQName:
      case kRTQNameA:
      case kMultinameL:
      case kMultinameLA: c.pop(); break;
      default: break;
    }
    // The scope mark lets dup and setlocal copy this placeholder freely instead of spilling it to
    // a temporary.
    OperandPtr found = makeIdentifier(u"*", NameRole::BuiltinName);
    found->mark |= kScopeMark;
    c.push(std::move(found));
    return true;
  }
};

// callproperty, callproplex, callpropvoid, callsuper, callsupervoid.
class OpCallProperty : public Operation {
 public:
  OpCallProperty(uint8_t opcode, bool super, bool statement)
      : Operation(opcode), super_(super), statement_(statement) {}
  bool execute(Context& c) const override {
    // Operand b counts the arguments and operand a is the multiname index; arguments come off
    // first because they were pushed after the receiver and any runtime name parts.
    std::vector<OperandPtr> arguments = popList(c, static_cast<uint32_t>(b));
    auto call = std::make_unique<CallNode>();
    call->callee = c.buildMultiname(static_cast<uint32_t>(a), super_, nullptr);
    call->arguments = std::move(arguments);
    // The void forms leave nothing on the stack, so their call becomes a statement; the others are
    // hoisted as expressions.
    if (statement_)
      c.append(makeCallStmt(std::move(call)));
    else
      c.hoist(makeCall(std::move(call)));
    return true;
  }

 private:
  bool super_;
  bool statement_;
};

class OpCall : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // Stack order is function, receiver, arguments; the receiver is dropped, so the result shows
    // only the function applied to its arguments.
    std::vector<OperandPtr> arguments = popList(c, static_cast<uint32_t>(a));
    c.pop();  // the receiver
    OperandPtr function = c.pop();
    c.hoist(makeCall(std::move(function), std::move(arguments)));
    return true;
  }
};

class OpConstruct : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    std::vector<OperandPtr> arguments = popList(c, static_cast<uint32_t>(a));
    // Here a is the argument count, and the constructor lies directly under the arguments with no
    // receiver.
    OperandPtr constructor = c.pop();
    c.hoist(makeOperator(OperatorCode::New, makeCall(std::move(constructor), std::move(arguments))));
    return true;
  }
};

class OpConstructProp : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    std::vector<OperandPtr> arguments = popList(c, static_cast<uint32_t>(b));
    // As for callproperty, a names the multiname and b counts the arguments; the built name
    // becomes the callee inside the new expression.
    OperandPtr name = c.buildMultiname(static_cast<uint32_t>(a), false, nullptr);
    c.hoist(makeOperator(OperatorCode::New, makeCall(std::move(name), std::move(arguments))));
    return true;
  }
};

class OpConstructSuper : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // constructsuper leaves no value, so super(args) is appended as a statement, and the receiver
    // below the arguments is dropped.
    std::vector<OperandPtr> arguments = popList(c, static_cast<uint32_t>(a));
    c.pop();  // the receiver
    auto call = std::make_unique<CallNode>();
    call->callee = superName();
    call->arguments = std::move(arguments);
    c.append(makeCallStmt(std::move(call)));
    return true;
  }
};

// callmethod and callstatic call a method by its index.
class OpCallMethod : public Operation {
 public:
  OpCallMethod(uint8_t opcode, bool isStatic) : Operation(opcode), static_(isStatic) {}
  bool execute(Context& c) const override {
    std::vector<OperandPtr> arguments = popList(c, static_cast<uint32_t>(b));
    // The pseudo-call's arguments are the receiver, then for callstatic the index a, then the
    // popped arguments: callstatic 3 with x, y on receiver r gives kCallStatic(r, 3, x, y).
    std::vector<OperandPtr> all;
    all.reserve(arguments.size() + 2);
    all.push_back(c.pop());
    if (static_) all.push_back(makeInteger(a));
    for (auto& argument : arguments) all.push_back(std::move(argument));
    c.hoist(makeCall(static_ ? pseudo::kCallStatic : pseudo::kCallMethod, std::move(all)));
    return true;
  }

 private:
  bool static_;
};
class OpCallStatic : public OpCallMethod {
 public:
  explicit OpCallStatic(uint8_t opcode) : OpCallMethod(opcode, true) {}
};

// applytype: Vector.<T>.
class OpMakeGeneric : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // a counts the type arguments, which lie above the base type on the stack.
    std::vector<OperandPtr> types = popList(c, static_cast<uint32_t>(a));
    OperandPtr base = c.pop();
    // Only a base that is a multiname takes the arguments; any other base is pushed back unchanged
    // and the type operands are discarded.
    if (Multiname* name = base->multiname()) {
      auto list = std::make_unique<OperandList>();
      // The any type is pushed as null: Vector.<*>.
      for (OperandPtr& t : types)
        if (t && t->is(OperandKind::Null)) t = makeIdentifier(u"*", NameRole::TypeName);
      list->items = std::move(types);
      name->typeArguments = std::move(list);
    }
    c.push(std::move(base));
    return true;
  }
};

class OpNewObject : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // Each entry is a key under its value, so a count of n takes 2n operands while the budget is
    // charged n; a refused budget fails the instruction.
    const auto count = static_cast<uint32_t>(a);
    auto object = std::make_unique<Object>();
    if (!c.evaluation().spend(count)) return false;
    object->entries.resize(count);
    // Filled from the back: with k1, v1, k2, v2 pushed and a count of 2, the entries come out as
    // k1: v1, k2: v2, each key turned into a property-name identifier.
    for (uint32_t i = count; i-- > 0;) {
      object->entries[i].value = c.pop();
      object->entries[i].key = c.pop();
      object->entries[i].key->makeIdentifier(NameRole::PropertyName);
    }
    c.push(makeObjectLiteral(std::move(object)));
    return true;
  }
};

class OpNewArray : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    auto elements = std::make_unique<OperandList>();
    // Elements keep their pushed order, the first pushed being element 0.
    elements->items = popList(c, static_cast<uint32_t>(a));
    c.push(makeArrayLiteral(std::move(elements)));
    return true;
  }
};

class OpNewFunction : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    const MethodSite& site = c.site();
    auto function = std::make_unique<Function>();
    if (!c.owner().decompileMethod(static_cast<uint32_t>(a), *function, site.scriptIndex, site.classIndex,
                                   site.instanceIndex, makeIdentifier(u"this", NameRole::BuiltinName)))
      return c.evaluation().fail(String::format(u"a function literal names method %d, beyond the methods", a));
    c.push(makeFunctionLiteral(std::move(function)));
    return true;
  }
};

class OpNewClass : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    OperandPtr base = c.pop();
    c.push(makeCall(pseudo::kNewClass, std::move(base), makeInteger(a)));
    return true;
  }
};

// hasnext, nextname, nextvalue: calls that the for-in pass turns into the
// loop and its variable.
class OpIteration : public Operation {
 public:
  OpIteration(uint8_t opcode, const char16_t* name) : Operation(opcode), name_(name) {}
  bool execute(Context& c) const override {
    // The index is on top with the object below it, so they are popped in that order and passed as
    // (object, index).
    OperandPtr index = c.pop();
    OperandPtr object = c.pop();
    c.push(makeCall(name_, std::move(object), std::move(index)));
    return true;
  }

 private:
  const char16_t* name_;
};
class OpHasNext : public OpIteration {
 public:
  explicit OpHasNext(uint8_t opcode) : OpIteration(opcode, pseudo::kHasNext) {}
};
class OpNextName : public OpIteration {
 public:
  explicit OpNextName(uint8_t opcode) : OpIteration(opcode, pseudo::kNextName) {}
};
class OpNextValue : public OpIteration {
 public:
  explicit OpNextValue(uint8_t opcode) : OpIteration(opcode, pseudo::kNextValue) {}
};

class OpHasNext2 : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // hasnext2 reads its object and index from registers a and b instead of the stack, so nothing
    // is popped; the result is the same kHasNext call that hasnext gives.
    c.push(makeCall(pseudo::kHasNext, c.registerValue(static_cast<uint32_t>(a)),
                    c.registerValue(static_cast<uint32_t>(b))));
    return true;
  }
};

class OpDxns : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // a is a string index; the default namespace is set through a kDxns statement holding that
    // string.
    c.append(makeCallStmt(pseudo::kDxns, makeStringLiteral(c.abc().stringAt(static_cast<uint32_t>(a)))));
    return true;
  }
};

class OpDxnsLate : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // The late form takes the namespace value from the stack instead.
    c.append(makeCallStmt(pseudo::kDxns, c.pop()));
    return true;
  }
};

class OpGetSlot : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    OperandPtr object = c.pop();
    // a is the slot number; a slot that no trait names reads as undefined rather than failing the
    // instruction.
    OperandPtr name = c.owner().resolveSlot(*object, static_cast<uint32_t>(a), c.site());
    c.push(name ? std::move(name) : makeIdentifier(u"undefined", NameRole::BuiltinName));
    return true;
  }
};

class OpGetGlobalSlot : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // getglobalslot has no object on the stack, so the slot is resolved against the kGlobal name.
    OperandPtr global = makeIdentifier(pseudo::kGlobal, NameRole::BuiltinName);
    OperandPtr name = c.owner().resolveSlot(*global, static_cast<uint32_t>(a), c.site());
    c.push(name ? std::move(name) : makeIdentifier(u"undefined", NameRole::BuiltinName));
    return true;
  }
};

class OpSetSlot : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    OperandPtr value = c.pop();
    // The object is traced through temporaries so that a slot written through a dup'ed copy still
    // resolves against the original object.
    OperandPtr object = traceTemporary(c, c.pop());
    assignSlot(c, std::move(object), static_cast<uint32_t>(a), std::move(value));
    return true;
  }
};

class OpSetGlobalSlot : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    OperandPtr value = c.pop();
    // The outermost scope pushed in this body serves as the global object when there is one; with
    // no scope, or a null first entry, the kGlobal name is used instead.
    OperandPtr object = c.scopes.empty() || !c.scopes.front() ? makeIdentifier(pseudo::kGlobal, NameRole::BuiltinName)
                                                              : traceTemporary(c, c.scopes.front()->clone());
    assignSlot(c, std::move(object), static_cast<uint32_t>(a), std::move(value));
    return true;
  }
};

}  // namespace

OperationPtr makePropertyOperation(uint8_t opcode, OperationArena& arena) {
  // Each opcode maps to one operation built in the arena, with the super and statement flags
  // picking the form; any opcode not handled here yields nullptr.
  switch (opcode) {
    case 0x04: return arena.make<OpGetSuper>(opcode);
    case 0x05: return arena.make<OpSetSuper>(opcode);
    case 0x06: return arena.make<OpDxns>(opcode);
    case 0x07: return arena.make<OpDxnsLate>(opcode);
    case 0x1E: return arena.make<OpNextName>(opcode);
    case 0x1F: return arena.make<OpHasNext>(opcode);
    case 0x23: return arena.make<OpNextValue>(opcode);
    case 0x32: return arena.make<OpHasNext2>(opcode);
    case 0x40: return arena.make<OpNewFunction>(opcode);
    case 0x41: return arena.make<OpCall>(opcode);
    case 0x42: return arena.make<OpConstruct>(opcode);
    case 0x43: return arena.make<OpCallMethod>(opcode, false);
    case 0x44: return arena.make<OpCallStatic>(opcode);
    // 0x45 callsuper, 0x46 callproperty and 0x4C callproplex produce values; 0x4F callpropvoid and
    // 0x4E callsupervoid produce statements.
    case 0x45: return arena.make<OpCallProperty>(opcode, true, false);
    case 0x46:
    case 0x4C: return arena.make<OpCallProperty>(opcode, false, false);
    case 0x4F: return arena.make<OpCallProperty>(opcode, false, true);
    case 0x4E: return arena.make<OpCallProperty>(opcode, true, true);
    case 0x49: return arena.make<OpConstructSuper>(opcode);
    case 0x4A: return arena.make<OpConstructProp>(opcode);
    case 0x53: return arena.make<OpMakeGeneric>(opcode);
    case 0x55: return arena.make<OpNewObject>(opcode);
    case 0x56: return arena.make<OpNewArray>(opcode);
    case 0x58: return arena.make<OpNewClass>(opcode);
    case 0x59: return arena.make<OpGetDescendants>(opcode);
    case 0x5D:
    case 0x5E:
    case 0x5F: return arena.make<OpFindProperty>(opcode);
    case 0x60: return arena.make<OpGetLex>(opcode);
    case 0x61: return arena.make<OpSetProperty>(opcode, false);
    case 0x66: return arena.make<OpGetProperty>(opcode, false);
    case 0x68: return arena.make<OpInitProperty>(opcode);
    case 0x6A: return arena.make<OpDeleteProperty>(opcode);
    case 0x6C: return arena.make<OpGetSlot>(opcode);
    case 0x6D: return arena.make<OpSetSlot>(opcode);
    case 0x6E: return arena.make<OpGetGlobalSlot>(opcode);
    case 0x6F: return arena.make<OpSetGlobalSlot>(opcode);
    default: return nullptr;
  }
}

}  // namespace orvex::as3
