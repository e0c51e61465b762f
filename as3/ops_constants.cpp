// The instructions that push constants. A pool index beyond its pool gives
// the pool's neutral value (0, "", the default namespace).
#include "as3/abc_file.h"
#include "as3/context.h"
#include "as3/operation_families.h"
#include "code/pseudo_calls.h"

namespace orvex::as3 {

namespace {

class OpPushNull : public Operation {
  using Operation::Operation;
  // Each push instruction takes nothing from the stack, adds exactly one operand and cannot fail,
  // so its execute always returns true.
  bool execute(Context& c) const override {
    c.push(makeNull());
    return true;
  }
};

class OpPushUndefined : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    c.push(makeUndefined());
    return true;
  }
};

class OpPushTrue : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    c.push(makeTrue());
    return true;
  }
};

class OpPushFalse : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    c.push(makeFalse());
    return true;
  }
};

class OpPushNaN : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    c.push(makeNaN());
    return true;
  }
};

// A signed byte, so that 0xFF prints as -1.
class OpPushByte : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    c.push(makeByte(static_cast<int8_t>(a)));
    return true;
  }
};

// The operand is already sign-extended from 16 bits.
class OpPushShort : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // Example: operand bytes giving 0x8000 were read as -32768, and that integer is what gets
    // pushed.
    c.push(makeInteger(a));
    return true;
  }
};

// pushstring, and pushconstant, which names a pool string the same way.
class OpPushString : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // a is the string pool index for both opcodes, so pushconstant (0x22) and pushstring (0x2C)
    // print the same literal.
    c.push(makeStringLiteral(c.abc().stringAt(static_cast<uint32_t>(a))));
    return true;
  }
};

class OpPushInt : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // The int pool value is pushed as a double literal; every int32 is exactly representable as a
    // double, so no value is lost.
    c.push(makeDouble(c.abc().intAt(static_cast<uint32_t>(a))));
    return true;
  }
};

class OpPushUInt : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // uint pool values keep an unsigned integer literal, unlike int pool values.
    c.push(makeUnsignedInteger(c.abc().uintAt(static_cast<uint32_t>(a))));
    return true;
  }
};

class OpPushDouble : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    c.push(makeDouble(c.abc().doubleAt(static_cast<uint32_t>(a))));
    return true;
  }
};

class OpPushNamespace : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    // The namespace is not resolved here. The pseudo call kNs keeps the raw pool index, and
    // resolveNamespaces later turns it into an access keyword or a namespace name.
    c.push(makeCall(pseudo::kNs, makeUnsignedInteger(static_cast<uint32_t>(a))));
    return true;
  }
};

}  // namespace

// The cases are the opcodes that opcode_table.cpp puts in the Constant family, and each call
// places a new object in the arena. Any other byte gives null, which createOperation passes on as
// a decode failure.
OperationPtr makeConstantOperation(uint8_t opcode, OperationArena& arena) {
  switch (opcode) {
    case 0x20: return arena.make<OpPushNull>(opcode);
    case 0x21: return arena.make<OpPushUndefined>(opcode);
    case 0x22:
    case 0x2C: return arena.make<OpPushString>(opcode);
    case 0x24: return arena.make<OpPushByte>(opcode);
    case 0x25: return arena.make<OpPushShort>(opcode);
    case 0x26: return arena.make<OpPushTrue>(opcode);
    case 0x27: return arena.make<OpPushFalse>(opcode);
    case 0x28: return arena.make<OpPushNaN>(opcode);
    case 0x2D: return arena.make<OpPushInt>(opcode);
    case 0x2E: return arena.make<OpPushUInt>(opcode);
    case 0x2F: return arena.make<OpPushDouble>(opcode);
    case 0x31: return arena.make<OpPushNamespace>(opcode);
    default: return nullptr;
  }
}

}  // namespace orvex::as3
