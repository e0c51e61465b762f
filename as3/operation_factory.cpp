/*
 * Reads one instruction. The opcode's family picks the factory that builds its class in the arena,
 * and the new object reads its own operands. begin and end are then set to the opcode's offset and
 * the offset just past its operands. The result is null for family None, for a factory without the
 * opcode, or for operands that run short.
 */
#include "as3/abc_input.h"
#include "as3/opcode_table.h"
#include "as3/operation_families.h"

namespace orvex::as3 {

OperationPtr createOperation(AbcInput& input, OperationArena& arena) {
  const auto begin = static_cast<int32_t>(input.position());
  const uint8_t opcode = input.u8();
  OperationPtr operation;
  switch (opcodeInfo(opcode).family) {
    case OpFamily::None: return nullptr;
    case OpFamily::Stack: operation = makeStackOperation(opcode, arena); break;
    case OpFamily::Branch: operation = makeBranchOperation(opcode, arena); break;
    case OpFamily::Constant: operation = makeConstantOperation(opcode, arena); break;
    case OpFamily::Property: operation = makePropertyOperation(opcode, arena); break;
    case OpFamily::Operator: operation = makeOperatorOperation(opcode, arena); break;
  }
  if (!operation || !operation->readOperands(input)) return nullptr;
  operation->begin = begin;
  operation->end = static_cast<int32_t>(input.position());
  return operation;
}

}  // namespace orvex::as3
