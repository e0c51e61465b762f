// The instruction factory's families: each makes the instruction classes of
// one ops_*.cpp file, or null for an opcode it does not have.
#pragma once

#include <cstdint>
#include <memory>

#include "as3/operation.h"

namespace orvex::as3 {

OperationPtr makeStackOperation(uint8_t opcode, OperationArena& arena);
OperationPtr makeBranchOperation(uint8_t opcode, OperationArena& arena);
OperationPtr makeConstantOperation(uint8_t opcode, OperationArena& arena);
OperationPtr makePropertyOperation(uint8_t opcode, OperationArena& arena);
OperationPtr makeOperatorOperation(uint8_t opcode, OperationArena& arena);

}  // namespace orvex::as3
