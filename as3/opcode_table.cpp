/*
 * Builds, at compile time, one table with an entry for each of the 256 opcode bytes: its mnemonic,
 * its operand format and its instruction family. Lookups into it go through opcodeInfo. A byte
 * that no set call names keeps the empty entry. Its family None makes createOperation return null,
 * so decoding of the body stops there. The format is what Operation::readOperands switches on to
 * read the operand bytes. The family picks which make*Operation factory builds the instruction
 * object, and that factory can still return null for an opcode it has no class for.
 */
#include "as3/opcode_table.h"

#include <array>

namespace orvex::as3 {
namespace {

using F = OperandFormat;
using Fam = OpFamily;

// The constexpr function runs entirely in the compiler, so kOpcodes is filled before the program
// starts and needs no runtime initialisation. The set calls are grouped by family only for
// reading. Their order matters only in that a later call for the same byte would overwrite an
// earlier one.
constexpr std::array<OpcodeInfo, 256> makeTable() {
  std::array<OpcodeInfo, 256> t{};
  // Value-initialising the array already gives empty views and the zero enumerators, which are
  // None. The loop still states the unknown entry outright: empty mnemonic, no operand bytes,
  // family None.
  for (auto& entry : t) entry = {u"", F::None, Fam::None};
  // The lambda replaces one whole entry at a time, and its uint8_t code cannot index outside the
  // 256 entries. Example: the getlocal_2 entry (0xD2, ImplicitRegister, Stack) makes readOperands
  // read no operand byte and derive register (0xD2 - 0xD0) & 3 = 2. The jump entry (0x10, Branch,
  // Branch) makes it read an s24 offset that resolveTargets later turns into an instruction index.
  // The pushshort entry (Short) reads a u30 and keeps only its low 16 bits as a signed value.
  auto set = [&t](uint8_t code, std::u16string_view name, F format, Fam family) { t[code] = {name, format, family}; };

  // Control and stack.
  set(0x01, u"bkpt", F::None, Fam::Stack);
  set(0x02, u"nop", F::None, Fam::Stack);
  set(0x03, u"throw", F::None, Fam::Stack);
  set(0x08, u"kill", F::Register, Fam::Stack);
  set(0x09, u"label", F::None, Fam::Stack);
  set(0x0C, u"ifnlt", F::Branch, Fam::Branch);
  set(0x0D, u"ifnle", F::Branch, Fam::Branch);
  set(0x0E, u"ifngt", F::Branch, Fam::Branch);
  set(0x0F, u"ifnge", F::Branch, Fam::Branch);
  set(0x10, u"jump", F::Branch, Fam::Branch);
  set(0x11, u"iftrue", F::Branch, Fam::Branch);
  set(0x12, u"iffalse", F::Branch, Fam::Branch);
  set(0x13, u"ifeq", F::Branch, Fam::Branch);
  set(0x14, u"ifne", F::Branch, Fam::Branch);
  set(0x15, u"iflt", F::Branch, Fam::Branch);
  set(0x16, u"ifle", F::Branch, Fam::Branch);
  set(0x17, u"ifgt", F::Branch, Fam::Branch);
  set(0x18, u"ifge", F::Branch, Fam::Branch);
  set(0x19, u"ifstricteq", F::Branch, Fam::Branch);
  set(0x1A, u"ifstrictne", F::Branch, Fam::Branch);
  set(0x1B, u"lookupswitch", F::Switch, Fam::Branch);
  set(0x1C, u"pushwith", F::None, Fam::Stack);
  set(0x1D, u"popscope", F::None, Fam::Stack);
  set(0x29, u"pop", F::None, Fam::Stack);
  set(0x2A, u"dup", F::None, Fam::Stack);
  set(0x2B, u"swap", F::None, Fam::Stack);
  set(0x30, u"pushscope", F::None, Fam::Stack);
  set(0x47, u"returnvoid", F::None, Fam::Stack);
  set(0x48, u"returnvalue", F::None, Fam::Stack);
  set(0x57, u"newactivation", F::None, Fam::Stack);
  set(0x5A, u"newcatch", F::Index, Fam::Stack);
  set(0x62, u"getlocal", F::Register, Fam::Stack);
  set(0x63, u"setlocal", F::Register, Fam::Stack);
  set(0xD0, u"getlocal_0", F::ImplicitRegister, Fam::Stack);
  set(0xD1, u"getlocal_1", F::ImplicitRegister, Fam::Stack);
  set(0xD2, u"getlocal_2", F::ImplicitRegister, Fam::Stack);
  set(0xD3, u"getlocal_3", F::ImplicitRegister, Fam::Stack);
  set(0xD4, u"setlocal_0", F::ImplicitRegister, Fam::Stack);
  set(0xD5, u"setlocal_1", F::ImplicitRegister, Fam::Stack);
  set(0xD6, u"setlocal_2", F::ImplicitRegister, Fam::Stack);
  set(0xD7, u"setlocal_3", F::ImplicitRegister, Fam::Stack);
  set(0x64, u"getglobalscope", F::None, Fam::Stack);
  set(0x65, u"getscopeobject", F::Index, Fam::Stack);
  set(0x67, u"getouterscope", F::Index, Fam::Stack);
  set(0x92, u"inclocal", F::Register, Fam::Stack);
  set(0xC2, u"inclocal_i", F::Register, Fam::Stack);
  set(0x94, u"declocal", F::Register, Fam::Stack);
  set(0xC3, u"declocal_i", F::Register, Fam::Stack);
  set(0xEF, u"debug", F::Debug, Fam::Stack);
  set(0xF0, u"debugline", F::Index, Fam::Stack);
  set(0xF1, u"debugfile", F::String, Fam::Stack);
  set(0xF2, u"bkptline", F::Index, Fam::Stack);
  set(0xF3, u"timestamp", F::None, Fam::Stack);

  // Constants.
  set(0x20, u"pushnull", F::None, Fam::Constant);
  set(0x21, u"pushundefined", F::None, Fam::Constant);
  set(0x22, u"pushconstant", F::String, Fam::Constant);
  set(0x24, u"pushbyte", F::Byte, Fam::Constant);
  set(0x25, u"pushshort", F::Short, Fam::Constant);
  set(0x26, u"pushtrue", F::None, Fam::Constant);
  set(0x27, u"pushfalse", F::None, Fam::Constant);
  set(0x28, u"pushnan", F::None, Fam::Constant);
  set(0x2C, u"pushstring", F::String, Fam::Constant);
  set(0x2D, u"pushint", F::Int, Fam::Constant);
  set(0x2E, u"pushuint", F::UInt, Fam::Constant);
  set(0x2F, u"pushdouble", F::Double, Fam::Constant);
  set(0x31, u"pushnamespace", F::Namespace, Fam::Constant);

  // Properties, calls and objects.
  set(0x04, u"getsuper", F::Multiname, Fam::Property);
  set(0x05, u"setsuper", F::Multiname, Fam::Property);
  set(0x06, u"dxns", F::String, Fam::Property);
  set(0x07, u"dxnslate", F::None, Fam::Property);
  set(0x1E, u"nextname", F::None, Fam::Property);
  set(0x1F, u"hasnext", F::None, Fam::Property);
  set(0x23, u"nextvalue", F::None, Fam::Property);
  set(0x32, u"hasnext2", F::Registers, Fam::Property);
  set(0x40, u"newfunction", F::Index, Fam::Property);
  set(0x41, u"call", F::Count, Fam::Property);
  set(0x42, u"construct", F::Count, Fam::Property);
  set(0x43, u"callmethod", F::MethodCount, Fam::Property);
  set(0x44, u"callstatic", F::MethodCount, Fam::Property);
  set(0x45, u"callsuper", F::MultinameCount, Fam::Property);
  set(0x46, u"callproperty", F::MultinameCount, Fam::Property);
  set(0x49, u"constructsuper", F::Count, Fam::Property);
  set(0x4A, u"constructprop", F::MultinameCount, Fam::Property);
  set(0x4C, u"callproplex", F::MultinameCount, Fam::Property);
  set(0x4E, u"callsupervoid", F::MultinameCount, Fam::Property);
  set(0x4F, u"callpropvoid", F::MultinameCount, Fam::Property);
  set(0x53, u"applytype", F::Count, Fam::Property);
  set(0x55, u"newobject", F::Count, Fam::Property);
  set(0x56, u"newarray", F::Count, Fam::Property);
  set(0x58, u"newclass", F::Index, Fam::Property);
  set(0x59, u"getdescendants", F::Multiname, Fam::Property);
  set(0x5D, u"findpropstrict", F::Multiname, Fam::Property);
  set(0x5E, u"findproperty", F::Multiname, Fam::Property);
  set(0x5F, u"finddef", F::Multiname, Fam::Property);
  set(0x60, u"getlex", F::Multiname, Fam::Property);
  set(0x61, u"setproperty", F::Multiname, Fam::Property);
  set(0x66, u"getproperty", F::Multiname, Fam::Property);
  set(0x68, u"initproperty", F::Multiname, Fam::Property);
  set(0x6A, u"deleteproperty", F::Multiname, Fam::Property);
  set(0x6C, u"getslot", F::Index, Fam::Property);
  set(0x6D, u"setslot", F::Index, Fam::Property);
  set(0x6E, u"getglobalslot", F::Index, Fam::Property);
  set(0x6F, u"setglobalslot", F::Index, Fam::Property);

  // Conversions and operators.
  set(0x35, u"li8", F::None, Fam::Operator);
  set(0x36, u"li16", F::None, Fam::Operator);
  set(0x37, u"li32", F::None, Fam::Operator);
  set(0x38, u"lf32", F::None, Fam::Operator);
  set(0x39, u"lf64", F::None, Fam::Operator);
  set(0x3A, u"si8", F::None, Fam::Operator);
  set(0x3B, u"si16", F::None, Fam::Operator);
  set(0x3C, u"si32", F::None, Fam::Operator);
  set(0x3D, u"sf32", F::None, Fam::Operator);
  set(0x3E, u"sf64", F::None, Fam::Operator);
  set(0x50, u"sxi1", F::None, Fam::Operator);
  set(0x51, u"sxi8", F::None, Fam::Operator);
  set(0x52, u"sxi16", F::None, Fam::Operator);
  set(0x70, u"convert_s", F::None, Fam::Operator);
  set(0x71, u"esc_xelem", F::None, Fam::Operator);
  set(0x72, u"esc_xattr", F::None, Fam::Operator);
  set(0x73, u"convert_i", F::None, Fam::Operator);
  set(0x74, u"convert_u", F::None, Fam::Operator);
  set(0x75, u"convert_d", F::None, Fam::Operator);
  set(0x76, u"convert_b", F::None, Fam::Operator);
  set(0x77, u"convert_o", F::None, Fam::Operator);
  set(0x78, u"checkfilter", F::None, Fam::Operator);
  set(0x80, u"coerce", F::Multiname, Fam::Operator);
  set(0x81, u"coerce_b", F::None, Fam::Operator);
  set(0x82, u"coerce_a", F::None, Fam::Operator);
  set(0x83, u"coerce_i", F::None, Fam::Operator);
  set(0x84, u"coerce_d", F::None, Fam::Operator);
  set(0x85, u"coerce_s", F::None, Fam::Operator);
  set(0x86, u"astype", F::Multiname, Fam::Operator);
  set(0x87, u"astypelate", F::None, Fam::Operator);
  set(0x88, u"coerce_u", F::None, Fam::Operator);
  set(0x89, u"coerce_o", F::None, Fam::Operator);
  set(0x90, u"negate", F::None, Fam::Operator);
  set(0x91, u"increment", F::None, Fam::Operator);
  set(0x93, u"decrement", F::None, Fam::Operator);
  set(0x95, u"typeof", F::None, Fam::Operator);
  set(0x96, u"not", F::None, Fam::Operator);
  set(0x97, u"bitnot", F::None, Fam::Operator);
  set(0xA0, u"add", F::None, Fam::Operator);
  set(0xA1, u"subtract", F::None, Fam::Operator);
  set(0xA2, u"multiply", F::None, Fam::Operator);
  set(0xA3, u"divide", F::None, Fam::Operator);
  set(0xA4, u"modulo", F::None, Fam::Operator);
  set(0xA5, u"lshift", F::None, Fam::Operator);
  set(0xA6, u"rshift", F::None, Fam::Operator);
  set(0xA7, u"urshift", F::None, Fam::Operator);
  set(0xA8, u"bitand", F::None, Fam::Operator);
  set(0xA9, u"bitor", F::None, Fam::Operator);
  set(0xAA, u"bitxor", F::None, Fam::Operator);
  set(0xAB, u"equals", F::None, Fam::Operator);
  set(0xAC, u"strictequals", F::None, Fam::Operator);
  set(0xAD, u"lessthan", F::None, Fam::Operator);
  set(0xAE, u"lessequals", F::None, Fam::Operator);
  set(0xAF, u"greaterthan", F::None, Fam::Operator);
  set(0xB0, u"greaterequals", F::None, Fam::Operator);
  set(0xB1, u"instanceof", F::None, Fam::Operator);
  set(0xB2, u"istype", F::Multiname, Fam::Operator);
  set(0xB3, u"istypelate", F::None, Fam::Operator);
  set(0xB4, u"in", F::None, Fam::Operator);
  set(0xC0, u"increment_i", F::None, Fam::Operator);
  set(0xC1, u"decrement_i", F::None, Fam::Operator);
  set(0xC4, u"negate_i", F::None, Fam::Operator);
  set(0xC5, u"add_i", F::None, Fam::Operator);
  set(0xC6, u"subtract_i", F::None, Fam::Operator);
  set(0xC7, u"multiply_i", F::None, Fam::Operator);
  // Returned by value; because the call is a constant expression, the finished array becomes the
  // contents of kOpcodes.
  return t;
}

// Initialised from a constant expression, so the table is complete before any code runs. Any other
// file that calls opcodeInfo during its own static initialisation still sees the full table.
constexpr std::array<OpcodeInfo, 256> kOpcodes = makeTable();

}  // namespace

// Returns a reference into the static table, valid for the whole program, and every uint8_t value
// has an entry. For a byte that was never set, such as 0x00, callers get the empty mnemonic and
// family None rather than a null, and must check for that.
const OpcodeInfo& opcodeInfo(uint8_t opcode) { return kOpcodes[opcode]; }

}  // namespace orvex::as3
