// The text listing of a method's instructions that a method keeps when its
// body cannot be decompiled.
#include "as3/abc_file.h"
#include "as3/decompiler.h"
#include "as3/opcode_table.h"
#include "as3/operation.h"
#include "code/listing_string.h"
#include "code/number_text.h"

namespace orvex::as3 {

namespace {

// A string operand in double quotes, on one line.
void appendQuoted(String& out, const String& text) { appendListingString(out, text, false); }

// a and b are read as unsigned for indices, registers and counts, while Byte, Short and Int print
// signed.
void appendOperands(String& out, const AbcFile& abc, const Operation& op) {
  const auto a = static_cast<uint32_t>(op.a);
  const auto b = static_cast<uint32_t>(op.b);
  switch (opcodeInfo(op.opcode).format) {
    case OperandFormat::None:
    case OperandFormat::ImplicitRegister: break;
    case OperandFormat::Register:
    case OperandFormat::Count:
    case OperandFormat::Index: out.appendFormat(u" %u", a); break;
    case OperandFormat::Byte:
    case OperandFormat::Short: out.appendFormat(u" %d", op.a); break;
    // Names and strings are looked up in the pools, so the listing shows them spelled out instead
    // of as indices.
    case OperandFormat::Multiname: out.appendFormat(u" %s", abc.nameOf(a)); break;
    case OperandFormat::MultinameCount: out.appendFormat(u" %s, %u", abc.nameOf(a), b); break;
    case OperandFormat::MethodCount:
    case OperandFormat::Registers: out.appendFormat(u" %u, %u", a, b); break;
    case OperandFormat::String:
      out.append(u' ');
      appendQuoted(out, abc.stringAt(a));
      break;
    case OperandFormat::Int: out.appendFormat(u" %d", abc.intAt(a)); break;
    case OperandFormat::UInt: out.appendFormat(u" %u", abc.uintAt(a)); break;
    case OperandFormat::Double:
      out.append(u' ');
      out.append(numberText(abc.doubleAt(a)).view());
      break;
    case OperandFormat::Namespace:
      out.append(u' ');
      appendQuoted(out, abc.stringAt(abc.namespaceAt(a).name));
      break;
    // Branch targets count from the end of the instruction: end 20 and offset -8 print "-> 12".
    case OperandFormat::Branch: out.appendFormat(u" -> %d", static_cast<int64_t>(op.end) + op.a); break;
    case OperandFormat::Switch: {
      const auto& sw = static_cast<const OpLookupSwitch&>(op);
      // Switch targets count from the start of the instruction: begin 40 and default offset 12
      // print "default -> 52".
      out.appendFormat(u" default -> %d, cases ->", static_cast<int64_t>(op.begin) + sw.defaultOffset);
      for (size_t i = 0; i < sw.caseOffsets.size(); ++i)
        out.appendFormat(i ? u", %d" : u" %d", static_cast<int64_t>(op.begin) + sw.caseOffsets[i]);
      break;
    }
    case OperandFormat::Debug: {
      const auto& debug = static_cast<const OpDebug&>(op);
      out.appendFormat(u" %u, ", debug.debugType);
      appendQuoted(out, abc.stringAt(a));
      out.appendFormat(u", %u, %u", debug.reg, debug.extra);
      break;
    }
  }
}

}  // namespace

std::vector<String> listInstructions(const AbcFile& abc, const OperationSet& code) {
  std::vector<String> lines;
  // One line per decoded instruction, plus at most one for the point where decoding stopped.
  lines.reserve(static_cast<size_t>(code.size()) + 1);
  for (int32_t i = 0; i < code.size(); ++i) {
    const Operation& op = code[i];
    // Each line starts with the instruction's byte offset, two spaces, then the mnemonic.
    String line = String::format(u"%d  %s", op.begin, opcodeInfo(op.opcode).mnemonic);
    appendOperands(line, abc, op);
    lines.push_back(std::move(line));
  }
  // A negative offset means the whole body was decoded and no extra line is added.
  if (const int32_t at = code.readErrorOffset(); at >= 0) {
    const uint8_t opcode = code.readErrorOpcode();
    const std::u16string_view mnemonic = opcodeInfo(opcode).mnemonic;
    // An opcode the table has no mnemonic for is unknown; a known one means its operands ran past
    // the end.
    String line = mnemonic.empty() ? String::format(u"%d  unknown opcode 0x%02X", at, opcode)
                                   : String::format(u"%d  %s, its operands cut short", at, mnemonic);
    // A code length of 120 with the error at 100 gives "the last 20 bytes".
    line.appendFormat(u"; the last %d bytes are not decoded", code.codeLength() - at);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace orvex::as3
