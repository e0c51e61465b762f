// Stack, locals and scopes: pop, dup, swap, getlocal, setlocal, kill,
// inclocal, declocal, the scope stack, returns and throw, newcatch, and
// the instructions that carry only debugging information.
#include "as3/abc_file.h"
#include "as3/context.h"
#include "as3/evaluation.h"
#include "as3/opcode_table.h"
#include "as3/operation_families.h"
#include "code/identifiers.h"
#include "code/pseudo_calls.h"

namespace orvex::as3 {

namespace {

// A scope object larger than this is not something a compiler pushes;
// copying it into every sub-context would let a body grow without bound.
constexpr size_t kMaxScopeNodes = 4096;

// Sets kScopeMark and hands the operand back; dup and setlocal copy or keep marked operands
// without a temporary or an assignment.
OperandPtr marked(OperandPtr operand) {
  operand->mark |= kScopeMark;
  return operand;
}

// nop, label, bkpt and the debugging instructions: nothing to evaluate.
class OpNop : public Operation {
  using Operation::Operation;
};

class OpThrow : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    c.append(makeThrow(c.pop()));
    return true;
  }
};

class OpReturnVoid : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    c.append(makeReturn(nullptr));
    return true;
  }
};

class OpReturnValue : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    c.append(makeReturn(c.pop()));
    return true;
  }
};

class OpPop : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    c.pop();
    return true;
  }
};

class OpSwap : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // a is the old top, so pushing it first puts the old second element back on top: x, y becomes
    // y, x.
    OperandPtr a = c.pop();
    OperandPtr b = c.pop();
    c.push(std::move(a));
    c.push(std::move(b));
    return true;
  }
};

class OpDup : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    OperandPtr a = c.pop();
    // Temporaries, scope-marked operands and known names can be read twice without repeating any
    // work, so the operand and a clone are both pushed.
    if (a->is(OperandKind::Temporary) || (a->mark & kScopeMark) || isKnownName(*a)) {
      OperandPtr copy = a->clone();
      c.push(std::move(a));
      c.push(std::move(copy));
      return true;
    }
    // Anything else would be evaluated twice: it goes to a temporary.
    OperandPtr t = c.newTemporary();
    // makeAssign takes the value first and the target second: dup of f() appends #n = f() and
    // leaves #n, #n on the stack.
    c.append(makeAssign(std::move(a), t->clone()));
    c.push(t->clone());
    c.push(std::move(t));
    return true;
  }
};

class OpGetLocal : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // The register's current value is pushed, which may be an expression setlocal left in it or
    // its variable.
    c.push(c.registerValue(static_cast<uint32_t>(a)));
    return true;
  }
};

class OpSetLocal : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    OperandPtr value = c.pop();
    const auto index = static_cast<uint32_t>(a);
    Register* r = c.reg(index);
    // Storing a register's own variable back into it, as in getlocal 2 then setlocal 2, writes
    // nothing.
    if (r && r->variable() && r->variable()->equals(*value)) {
      r->holdVariable();
      return true;
    }
    // Scope objects and known names become the register's value with no assignment, so later
    // getlocals yield the object itself; with no register the value is dropped.
    if ((value->mark & kScopeMark) || isKnownName(*value)) {
      if (r) r->setValue(std::move(value));
      return true;
    }
    // Anything else is written to the register's variable, and the register then reads as that
    // variable, so the expression is evaluated once.
    c.assign(c.variableOf(index), std::move(value));
    if (r) r->holdVariable();
    return true;
  }
};

class OpKill : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // kill only forgets the register's value; no statement is written.
    if (Register* r = c.reg(static_cast<uint32_t>(a))) r->setValue(makeUndefined());
    return true;
  }
};

// inclocal, declocal and their _i forms: register = Number(register + 1),
// int() for the _i forms.
class OpStepLocal : public Operation {
 public:
  OpStepLocal(uint8_t opcode, bool up, bool integer) : Operation(opcode), up_(up), integer_(integer) {}
  bool execute(Context& c) const override {
    const auto index = static_cast<uint32_t>(a);
    OperandPtr variable = c.variableOf(index);
    c.spill(*variable);
    Register* r = c.reg(index);
    // The step is written only when the register has a value: inclocal_i on a register holding x
    // gives variable = int(x + 1), and declocal gives Number(x - 1).
    if (r && r->value()) {
      OperandPtr stepped = makeOperator(up_ ? OperatorCode::Add : OperatorCode::Subtract, r->value()->clone(),
                                        makeInteger(1));
      OperandPtr type = makeIdentifier(integer_ ? u"int" : u"Number", NameRole::TypeName);
      c.append(makeAssign(makeOperator(OperatorCode::Cast, std::move(type), std::move(stepped)), variable->clone()));
    }
    // Afterwards the register reads as its variable, whether or not a step was written.
    if (r) r->holdVariable();
    return true;
  }

 private:
  bool up_;
  bool integer_;
};
class OpIncLocal : public OpStepLocal {
 public:
  OpIncLocal(uint8_t opcode, bool integer) : OpStepLocal(opcode, true, integer) {}
};
class OpDecLocal : public OpStepLocal {
 public:
  OpDecLocal(uint8_t opcode, bool integer) : OpStepLocal(opcode, false, integer) {}
};

class OpGetGlobalScope : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    c.push(marked(makeIdentifier(pseudo::kGlobal, NameRole::BuiltinName)));
    return true;
  }
};

class OpGetScopeObject : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    const auto index = static_cast<uint32_t>(a);
    // An index beyond the scopes pushed in this body, or a null entry, gives undefined instead of
    // failing.
    OperandPtr scope = index < c.scopes.size() && c.scopes[index] ? c.scopes[index]->clone()
                                                                  : makeIdentifier(u"undefined", NameRole::BuiltinName);
    c.push(marked(std::move(scope)));
    return true;
  }
};

// getouterscope: a scope of the function's closure. The outermost one is
// the global object.
class OpGetOuterScope : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // Any other index n becomes kOuterScope(n), marked like every scope.
    c.push(marked(a == 0 ? makeIdentifier(pseudo::kGlobal, NameRole::BuiltinName)
                         : makeCall(pseudo::kOuterScope, makeUnsignedInteger(static_cast<uint32_t>(a)))));
    return true;
  }
};

class OpNewActivation : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    c.push(marked(makeIdentifier(pseudo::kActivation, NameRole::BuiltinName)));
    return true;
  }
};

// pushscope and pushwith: the object goes onto the scope stack, and a
// "%pushscope" or "%with" call marks the place for the clean-up passes.
class OpPushScopeObject : public Operation {
 public:
  OpPushScopeObject(uint8_t opcode, const char16_t* marker) : Operation(opcode), marker_(marker) {}
  bool execute(Context& c) const override {
    OperandPtr object = c.pop();
    std::vector<Operand*> nodes;
    // Every node of the object is collected only to count them, so the whole expression is
    // measured, not just its top.
    object->collect(~OperandMask{0}, nodes);
    if (nodes.size() > kMaxScopeNodes) return c.evaluation().fail(u"it pushes a scope object of unusual size");
    // The marker statement gets a clone while the original stays on scopes, where getscopeobject
    // and setglobalslot clone it again.
    c.append(makeCallStmt(marker_, object->clone()));
    c.scopes.push_back(std::move(object));
    return true;
  }

 private:
  const char16_t* marker_;
};
class OpPushScope : public OpPushScopeObject {
 public:
  explicit OpPushScope(uint8_t opcode) : OpPushScopeObject(opcode, pseudo::kPushScope) {}
};
class OpPushWith : public OpPushScopeObject {
 public:
  explicit OpPushWith(uint8_t opcode) : OpPushScopeObject(opcode, pseudo::kWith) {}
};

class OpPopScope : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // The scope stack is popped only when it is not empty, but the marker statement is written
    // either way.
    if (!c.scopes.empty()) c.scopes.pop_back();
    c.append(makeCallStmt(pseudo::kPopScope));
    return true;
  }
};

// newcatch: the caught exception (named by the handler's variable) and
// the catch scope.
class OpNewCatch : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    const auto index = static_cast<uint32_t>(a);
    const MethodBody* body = c.site().body;
    // A missing body, an index past the handlers or a zero name index falls back to the name __e.
    const uint32_t varName = body && index < body->exceptions.size() ? body->exceptions[index].varName : 0;
    c.push(makeIdentifier(varName ? c.abc().nameOf(varName) : String(u"__e"), NameRole::LocalName));
    // Two values go on the stack: the exception variable first, then the marked catch scope for
    // handler a on top.
    c.push(marked(makeCall(pseudo::kCatch, makeUnsignedInteger(index))));
    return true;
  }
};

}  // namespace

OperationPtr makeStackOperation(uint8_t opcode, OperationArena& arena) {
  // 0x62 and 0xD0 to 0xD3 are getlocal and its short forms, 0x63 and 0xD4 to 0xD7 setlocal and its
  // short forms; 0x92 and 0x94 are inclocal and declocal, 0xC2 and 0xC3 their _i forms; other
  // opcodes yield nullptr.
  switch (opcode) {
    case 0x03: return arena.make<OpThrow>(opcode);
    case 0x08: return arena.make<OpKill>(opcode);
    case 0x1C: return arena.make<OpPushWith>(opcode);
    case 0x1D: return arena.make<OpPopScope>(opcode);
    case 0x29: return arena.make<OpPop>(opcode);
    case 0x2A: return arena.make<OpDup>(opcode);
    case 0x2B: return arena.make<OpSwap>(opcode);
    case 0x30: return arena.make<OpPushScope>(opcode);
    case 0x47: return arena.make<OpReturnVoid>(opcode);
    case 0x48: return arena.make<OpReturnValue>(opcode);
    case 0x57: return arena.make<OpNewActivation>(opcode);
    case 0x5A: return arena.make<OpNewCatch>(opcode);
    case 0x62:
    case 0xD0: case 0xD1: case 0xD2: case 0xD3: return arena.make<OpGetLocal>(opcode);
    case 0x63:
    case 0xD4: case 0xD5: case 0xD6: case 0xD7: return arena.make<OpSetLocal>(opcode);
    case 0x64: return arena.make<OpGetGlobalScope>(opcode);
    case 0x65: return arena.make<OpGetScopeObject>(opcode);
    case 0x67: return arena.make<OpGetOuterScope>(opcode);
    case 0x92: return arena.make<OpIncLocal>(opcode, false);
    case 0xC2: return arena.make<OpIncLocal>(opcode, true);
    case 0x94: return arena.make<OpDecLocal>(opcode, false);
    case 0xC3: return arena.make<OpDecLocal>(opcode, true);
    case 0xEF: return arena.make<OpDebug>(opcode);
    case 0x01:  // bkpt
    case 0x02:  // nop
    case 0x09:  // label
    case 0xF0:  // debugline
    case 0xF1:  // debugfile
    case 0xF2:  // bkptline
    case 0xF3:  // timestamp
      return arena.make<OpNop>(opcode);
    default: return nullptr;
  }
}

}  // namespace orvex::as3
