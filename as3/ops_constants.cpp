// The instructions that push constants. A pool index beyond its pool gives
// the pool's neutral value (0, "", the default namespace).
#include "as3/abc_file.h"
#include "as3/context.h"
#include "as3/operation_families.h"

namespace orvex::as3 {

namespace {

class OpPushNull : public Operation {
  using Operation::Operation;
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
    c.push(makeInteger(a));
    return true;
  }
};

// pushstring, and pushconstant, which names a pool string the same way.
class OpPushString : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    c.push(makeStringLiteral(c.abc().stringAt(static_cast<uint32_t>(a))));
    return true;
  }
};

class OpPushInt : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
    c.push(makeDouble(c.abc().intAt(static_cast<uint32_t>(a))));
    return true;
  }
};

class OpPushUInt : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override {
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
    c.push(makeCall(u"%ns", makeUnsignedInteger(static_cast<uint32_t>(a))));
    return true;
  }
};

}  // namespace

std::unique_ptr<Operation> makeConstantOperation(uint8_t opcode) {
  switch (opcode) {
    case 0x20: return std::make_unique<OpPushNull>(opcode);
    case 0x21: return std::make_unique<OpPushUndefined>(opcode);
    case 0x22:
    case 0x2C: return std::make_unique<OpPushString>(opcode);
    case 0x24: return std::make_unique<OpPushByte>(opcode);
    case 0x25: return std::make_unique<OpPushShort>(opcode);
    case 0x26: return std::make_unique<OpPushTrue>(opcode);
    case 0x27: return std::make_unique<OpPushFalse>(opcode);
    case 0x28: return std::make_unique<OpPushNaN>(opcode);
    case 0x2D: return std::make_unique<OpPushInt>(opcode);
    case 0x2E: return std::make_unique<OpPushUInt>(opcode);
    case 0x2F: return std::make_unique<OpPushDouble>(opcode);
    case 0x31: return std::make_unique<OpPushNamespace>(opcode);
    default: return nullptr;
  }
}

}  // namespace orvex::as3
