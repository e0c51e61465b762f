/*
 * Reads instruction operands and turns a method body's bytes into an ordered list of instructions.
 * decode creates the instructions one after another through createOperation, placing each in the
 * set's arena, and stops at the first one that fails. It then calls resolveTargets, which uses
 * indexAt to turn every branch and lookupswitch offset into an instruction index, so evaluation
 * jumps by index instead of by byte.
 */
#include "as3/operation.h"

#include <algorithm>

#include "as3/abc_input.h"
#include "as3/opcode_table.h"

namespace orvex::as3 {

Operation::~Operation() = default;

bool Operation::readOperands(AbcInput& input) {
  switch (opcodeInfo(opcode).format) {
    case OperandFormat::None:
    case OperandFormat::Switch:  // read by the subclasses
    case OperandFormat::Debug: break;
    // getlocal_0..3 and setlocal_0..3 carry the register in the opcode's low bits: 0xD6 gives 6 &
    // 3 = 2.
    case OperandFormat::ImplicitRegister: a = (opcode - 0xD0) & 3; break;
    case OperandFormat::Register:
    case OperandFormat::Multiname:
    case OperandFormat::Count:
    case OperandFormat::Index:
    case OperandFormat::String:
    case OperandFormat::Int:
    case OperandFormat::UInt:
    case OperandFormat::Double:
    case OperandFormat::Namespace: a = static_cast<int32_t>(input.u30()); break;
    case OperandFormat::MultinameCount:
    case OperandFormat::MethodCount:
      a = static_cast<int32_t>(input.u30());
      b = static_cast<int32_t>(input.u30());
      break;
    case OperandFormat::Byte: a = static_cast<int8_t>(input.u8()); break;
    // Keeps the low 16 bits as signed: 0xFFFF becomes -1.
    case OperandFormat::Short: a = static_cast<int16_t>(input.u30()); break;
    case OperandFormat::Branch: a = input.s24(); break;
    case OperandFormat::Registers:
      a = static_cast<int32_t>(input.u32());
      b = static_cast<int32_t>(input.u32());
      break;
  }
  // The individual reads are not checked; the input's failure state is checked once, after all
  // operands have been read.
  return !input.failed();
}

bool Operation::execute(Context&) const { return true; }

bool OpLookupSwitch::readOperands(AbcInput& input) {
  defaultOffset = input.s24();
  const uint32_t caseCount = input.u30();
  // case_count + 1 offsets of three bytes each must still be there.
  if (!input.canHold(caseCount, 3) || !input.canHold(caseCount + 1u, 3)) return false;
  // The checks above run before this reserve, so a corrupt count cannot request a huge vector.
  // Checking caseCount alone also covers caseCount + 1u wrapping to 0 at the largest count.
  caseOffsets.reserve(caseCount + 1u);
  // Using i <= caseCount reads caseCount + 1 offsets: for a count of 2, three offsets.
  for (uint32_t i = 0; i <= caseCount; ++i) caseOffsets.push_back(input.s24());
  return !input.failed();
}

bool OpDebug::readOperands(AbcInput& input) {
  debugType = input.u8();
  a = static_cast<int32_t>(input.u30());
  reg = input.u8();
  extra = input.u30();
  return !input.failed();
}

// Instructions take about 20 bytes of memory per byte of code.
OperationSet::OperationSet(size_t codeLength) : arena_(codeLength * 20) {}
OperationSet::~OperationSet() = default;

std::unique_ptr<OperationSet> OperationSet::decode(std::span<const uint8_t> code) {
  auto set = std::make_unique<OperationSet>(code.size());
  set->codeLength_ = static_cast<int32_t>(code.size());
  set->operations_.reserve(code.size() / 2);
  AbcInput input(code);
  while (!input.atEnd()) {
    const uint32_t at = input.position();
    OperationPtr operation = createOperation(input, set->arena_);
    if (!operation) {
      set->readErrorOffset_ = static_cast<int32_t>(at);
      // at is below the code size because atEnd was false, so code[at] is the opcode byte that
      // failed.
      set->readErrorOpcode_ = code[at];
      break;
    }
    set->operations_.push_back(std::move(operation));
  }
  // Also runs after an early stop, so targets beyond the decoded instructions resolve to size().
  set->resolveTargets();
  return set;
}

int32_t OperationSet::indexAt(int64_t offset) const {
  // The binary search works because instructions were appended in increasing begin order. Example:
  // with begins 0, 2 and 5, offset 3 gives index 2 and offset 9 gives 3, which is size().
  auto it = std::lower_bound(operations_.begin(), operations_.end(), offset,
                             [](const OperationPtr& op, int64_t o) { return op->begin < o; });
  return static_cast<int32_t>(it - operations_.begin());
}

int32_t OperationSet::targetIndex(int32_t k, int32_t offset) const {
  const int64_t base = k < size() ? operations_[static_cast<size_t>(k)]->begin : codeLength_;
  return indexAt(base + offset);
}

void OperationSet::resolveTargets() {
  for (int32_t i = 0; i < size(); ++i) {
    Operation& op = *operations_[static_cast<size_t>(i)];
    if (op.opcode == kOpLookupSwitch) {
      auto& sw = static_cast<OpLookupSwitch&>(op);
      // Switch offsets count from the lookupswitch instruction itself.
      sw.defaultTarget = targetIndex(i, sw.defaultOffset);
      sw.caseTargets.clear();
      sw.caseTargets.reserve(sw.caseOffsets.size());
      for (int32_t offset : sw.caseOffsets) sw.caseTargets.push_back(targetIndex(i, offset));
    } else if (opcodeInfo(op.opcode).format == OperandFormat::Branch) {
      // A branch offset counts from the end of the branch, which is the begin of instruction i +
      // 1. Example: a jump that begins at 10 ends at 14, so an offset of 6 lands on the first
      // instruction at or after byte 20.
      op.target = targetIndex(i + 1, op.a);
    }
  }
}

}  // namespace orvex::as3
