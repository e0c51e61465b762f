// Conversions and operators. Conversions print as calls of the top-level
// function of their type (int(x), String(x)); memory access of the
// domain-memory instructions prints as the calls "%load" and "%store".
#include "as3/context.h"
#include "as3/decompiler.h"
#include "as3/operation_families.h"
#include "code/pseudo_calls.h"

namespace orvex::as3 {

namespace {

using O = OperatorCode;

// Conversions use the type's name as an identifier with the TypeName role, so it prints as a type,
// as int does in int(x).
OperandPtr typeName(const char16_t* name) { return makeIdentifier(name, NameRole::TypeName); }

// add, subtract, ..., in: pop b, pop a, push a op b.
class OpBinary : public Operation {
 public:
  OpBinary(uint8_t opcode, OperatorCode code) : Operation(opcode), code_(code) {}
  bool execute(Context& c) const override {
    // The right operand is on top of the stack, so it is popped first. Example: after a and then b
    // are pushed, subtract gives right = b and left = a, so it prints a - b. Popping in the other
    // order would print b - a.
    OperandPtr right = c.pop();
    OperandPtr left = c.pop();
    c.push(makeOperator(code_, std::move(left), std::move(right)));
    return true;
  }

 private:
  OperatorCode code_;
};

// negate, not, bitnot.
class OpUnary : public Operation {
 public:
  OpUnary(uint8_t opcode, OperatorCode code) : Operation(opcode), code_(code) {}
  bool execute(Context& c) const override {
    // The popped operand is wrapped and pushed back in its place, so the stack depth does not
    // change.
    c.push(makeOperator(code_, c.pop()));
    return true;
  }

 private:
  OperatorCode code_;
};

// increment and decrement: a + 1, a - 1 (0 - 1 folds to -1).
class OpStep : public Operation {
 public:
  OpStep(uint8_t opcode, OperatorCode code) : Operation(opcode), code_(code) {}
  bool execute(Context& c) const override {
    // increment and increment_i both become Add(a, 1), and decrement and decrement_i both become
    // Subtract(a, 1). The integer variants keep no separate mark.
    c.push(makeOperator(code_, c.pop(), makeInteger(1)));
    return true;
  }

 private:
  OperatorCode code_;
};

// convert_*, coerce_* (but coerce_a), coerce_s: Type(a).
class OpConvert : public Operation {
 public:
  OpConvert(uint8_t opcode, OperatorCode code, const char16_t* type) : Operation(opcode), code_(code), type_(type) {}
  bool execute(Context& c) const override {
    // The type comes first and the value second, matching the call shape Type(value). The operator
    // code keeps Cast (the convert_* opcodes) apart from Coerce (the coerce_* opcodes).
    c.push(makeOperator(code_, typeName(type_), c.pop()));
    return true;
  }

 private:
  OperatorCode code_;
  const char16_t* type_;
};

// coerce to a named type; to the any type it changes nothing.
class OpCoerce : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    OperandPtr value = c.pop();
    OperandPtr type = c.owner().typeOperand(static_cast<uint32_t>(a));
    c.push(type ? makeOperator(O::Coerce, std::move(type), std::move(value)) : std::move(value));
    return true;
  }
};

// astype and istype with a type from the pool: a as T, a is T.
class OpTypeTest : public Operation {
 public:
  OpTypeTest(uint8_t opcode, OperatorCode code) : Operation(opcode), code_(code) {}
  bool execute(Context& c) const override {
    OperandPtr value = c.pop();
    OperandPtr type = c.owner().typeOperand(static_cast<uint32_t>(a));
    // A missing type becomes the any type *, so the test still prints as a as * or a is *. The
    // value is on the left and the type on the right, the reverse of the conversions.
    if (!type) type = makeIdentifier(u"*", NameRole::TypeName);
    c.push(makeOperator(code_, std::move(value), std::move(type)));
    return true;
  }

 private:
  OperatorCode code_;
};

// coerce_a and checkfilter leave the value as it is.
class OpKeep : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // Popping and pushing the same operand leaves the stack as it was, so the instruction leaves
    // no trace in the output.
    c.push(c.pop());
    return true;
  }
};

class OpTypeOf : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    c.push(makeCall(u"typeof", c.pop()));
    return true;
  }
};

// sxi1, sxi8, sxi16: (a << n) >> n.
class OpSignExtend : public Operation {
 public:
  OpSignExtend(uint8_t opcode, int32_t shift) : Operation(opcode), shift_(shift) {}
  bool execute(Context& c) const override {
    // Example for sxi8 (shift 24): a = 0xFF shifts left to 0xFF000000 and then right, with sign,
    // back to -1, while 0x7F stays 127. sxi1 (shift 31) turns 1 into -1 and leaves 0 as 0.
    OperandPtr shifted = makeOperator(O::ShiftLeft, c.pop(), makeInteger(shift_));
    c.push(makeOperator(O::ShiftRight, std::move(shifted), makeInteger(shift_)));
    return true;
  }

 private:
  int32_t shift_;
};

// esc_xelem, esc_xattr, li8 ... lf64: a call of one argument.
class OpCallOne : public Operation {
 public:
  OpCallOne(uint8_t opcode, const char16_t* name) : Operation(opcode), name_(name) {}
  bool execute(Context& c) const override {
    c.push(makeCall(name_, c.pop()));
    return true;
  }

 private:
  const char16_t* name_;
};
class OpLoad : public OpCallOne {
 public:
  // All five loads print as the same kLoad call; the width that was read is known only from the
  // stored opcode.
  explicit OpLoad(uint8_t opcode) : OpCallOne(opcode, pseudo::kLoad) {}
};

// si8 ... sf64: pop the value, pop the address.
class OpStore : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // The value is on top of the stack with the address under it. A store yields no value, so it
    // is appended as a statement instead of being pushed, with the value as the first argument and
    // the address as the second.
    OperandPtr value = c.pop();
    OperandPtr address = c.pop();
    c.append(makeCallStmt(pseudo::kStore, std::move(value), std::move(address)));
    return true;
  }
};

}  // namespace

OperationPtr makeOperatorOperation(uint8_t opcode, OperationArena& arena) {
  // Both helpers capture the opcode and the arena, so each case below is one short call.
  auto binary = [opcode, &arena](OperatorCode code) { return arena.make<OpBinary>(opcode, code); };
  auto convert = [opcode, &arena](OperatorCode code, const char16_t* type) {
    return arena.make<OpConvert>(opcode, code, type);
  };
  switch (opcode) {
    case 0x35: case 0x36: case 0x37: case 0x38: case 0x39: return arena.make<OpLoad>(opcode);
    case 0x3A: case 0x3B: case 0x3C: case 0x3D: case 0x3E: return arena.make<OpStore>(opcode);
    // Each shift is 32 minus the number of bits kept: keeping 1, 8 or 16 bits gives 31, 24 or 16.
    case 0x50: return arena.make<OpSignExtend>(opcode, 31);
    case 0x51: return arena.make<OpSignExtend>(opcode, 24);
    case 0x52: return arena.make<OpSignExtend>(opcode, 16);
    case 0x70: return convert(O::Cast, u"String");
    case 0x73: return convert(O::Cast, u"int");
    case 0x74: return convert(O::Cast, u"uint");
    case 0x75: return convert(O::Cast, u"Number");
    case 0x76: return convert(O::Cast, u"Boolean");
    case 0x77: return convert(O::Cast, u"Object");
    case 0x81: return convert(O::Coerce, u"Boolean");
    case 0x83: return convert(O::Coerce, u"int");
    case 0x84: return convert(O::Coerce, u"Number");
    case 0x85: return convert(O::Coerce, u"String");
    case 0x88: return convert(O::Coerce, u"uint");
    case 0x89: return convert(O::Coerce, u"Object");
    case 0x71: return arena.make<OpCallOne>(opcode, pseudo::kEscXElem);
    case 0x72: return arena.make<OpCallOne>(opcode, pseudo::kEscXAttr);
    case 0x78:
    case 0x82: return arena.make<OpKeep>(opcode);
    case 0x80: return arena.make<OpCoerce>(opcode);
    case 0x86: return arena.make<OpTypeTest>(opcode, O::As);
    case 0xB2: return arena.make<OpTypeTest>(opcode, O::Is);
    // The late forms find the type on the stack above the value. OpBinary's pop order therefore
    // gives value as type and value is type, the same shape as the pool forms.
    case 0x87: return binary(O::As);
    case 0xB3: return binary(O::Is);
    // The _i integer forms map to the same operators as the plain ones, so both print alike.
    case 0x90:
    case 0xC4: return arena.make<OpUnary>(opcode, O::Negate);
    case 0x96: return arena.make<OpUnary>(opcode, O::Not);
    case 0x97: return arena.make<OpUnary>(opcode, O::BitNot);
    case 0x91:
    case 0xC0: return arena.make<OpStep>(opcode, O::Add);
    case 0x93:
    case 0xC1: return arena.make<OpStep>(opcode, O::Subtract);
    case 0x95: return arena.make<OpTypeOf>(opcode);
    case 0xA0:
    case 0xC5: return binary(O::Add);
    case 0xA1:
    case 0xC6: return binary(O::Subtract);
    case 0xA2:
    case 0xC7: return binary(O::Multiply);
    case 0xA3: return binary(O::Divide);
    case 0xA4: return binary(O::Modulo);
    case 0xA5: return binary(O::ShiftLeft);
    case 0xA6: return binary(O::ShiftRight);
    case 0xA7: return binary(O::UnsignedShiftRight);
    case 0xA8: return binary(O::BitAnd);
    case 0xA9: return binary(O::BitOr);
    case 0xAA: return binary(O::BitXor);
    case 0xAB: return binary(O::Equal);
    case 0xAC: return binary(O::StrictEqual);
    case 0xAD: return binary(O::Less);
    case 0xAE: return binary(O::LessEqual);
    case 0xAF: return binary(O::Greater);
    case 0xB0: return binary(O::GreaterEqual);
    case 0xB1: return binary(O::InstanceOf);
    case 0xB4: return binary(O::In);
    // Reached for any byte without an operator class here; createOperation treats the null as a
    // decode failure.
    default: return nullptr;
  }
}

}  // namespace orvex::as3
