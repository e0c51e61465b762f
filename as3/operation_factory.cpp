#include "as3/abc_input.h"
#include "as3/opcode_table.h"
#include "as3/operation_families.h"

namespace orvex::as3 {

std::unique_ptr<Operation> createOperation(AbcInput& input) {
  const auto begin = static_cast<int32_t>(input.position());
  const uint8_t opcode = input.u8();
  std::unique_ptr<Operation> operation;
  switch (opcodeInfo(opcode).family) {
    case OpFamily::None: return nullptr;
    case OpFamily::Stack: operation = makeStackOperation(opcode); break;
    case OpFamily::Branch: operation = makeBranchOperation(opcode); break;
    case OpFamily::Constant: operation = makeConstantOperation(opcode); break;
    case OpFamily::Property: operation = makePropertyOperation(opcode); break;
    case OpFamily::Operator: operation = makeOperatorOperation(opcode); break;
  }
  if (!operation || !operation->readOperands(input)) return nullptr;
  operation->begin = begin;
  operation->end = static_cast<int32_t>(input.position());
  return operation;
}

}  // namespace orvex::as3
