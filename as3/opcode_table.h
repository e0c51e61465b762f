// What the decoder knows about every ABC opcode: its mnemonic, how its
// operands are encoded and what they mean (for reading and for listing),
// and which family of instruction classes executes it.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex::as3 {

// Operand encodings and their meaning.
enum class OperandFormat : uint8_t {
  None,
  Register,        // u30 register
  ImplicitRegister,  // none: the register is in the opcode (getlocal_0 ...)
  Multiname,       // u30 multiname index
  MultinameCount,  // u30 multiname index, u30 argument count
  MethodCount,     // u30 method index, u30 argument count
  Count,           // u30 argument count
  Index,           // u30 slot, scope, method, class, exception or line number
  String,          // u30 string index
  Int,             // u30 int pool index
  UInt,            // u30 uint pool index
  Double,          // u30 double pool index
  Namespace,       // u30 namespace index
  Byte,            // u8, a signed byte
  Short,           // u30, taken as a signed 16-bit value
  Branch,          // s24 offset from the end of the instruction
  Switch,          // s24 default, u30 case count, case count + 1 s24 offsets
  Debug,           // u8 type, u30 string index, u8 register, u30 extra
  Registers,       // u32 object register, u32 index register (hasnext2)
};

// The families of instruction classes, one file each.
enum class OpFamily : uint8_t {
  None,       // no instruction class: the opcode cannot be decoded
  Stack,      // stack, locals, scopes, returns, debug information
  Branch,     // conditional and unconditional branches, lookupswitch
  Constant,   // push of constants
  Property,   // properties, calls, objects
  Operator,   // conversions and operators
};

struct OpcodeInfo {
  std::u16string_view mnemonic;  // empty for unknown opcodes
  OperandFormat format;
  OpFamily family;
};

const OpcodeInfo& opcodeInfo(uint8_t opcode);

// Opcodes the evaluation refers to by value.
enum Opcode : uint8_t {
  kOpNop = 0x02,
  kOpIfNlt = 0x0C,
  kOpIfNle = 0x0D,
  kOpIfNgt = 0x0E,
  kOpIfNge = 0x0F,
  kOpJump = 0x10,
  kOpIfTrue = 0x11,
  kOpIfFalse = 0x12,
  kOpIfEq = 0x13,
  kOpIfNe = 0x14,
  kOpIfLt = 0x15,
  kOpIfLe = 0x16,
  kOpIfGt = 0x17,
  kOpIfGe = 0x18,
  kOpIfStrictEq = 0x19,
  kOpIfStrictNe = 0x1A,
  kOpLookupSwitch = 0x1B,
  kOpPushByte = 0x24,
  kOpLabel = 0x09,
};

}  // namespace orvex::as3
