// The instruction factory's families: each makes the instruction classes of
// one ops_*.cpp file, or null for an opcode it does not have.
#pragma once

#include <cstdint>
#include <memory>

#include "as3/operation.h"

namespace orvex::as3 {

std::unique_ptr<Operation> makeStackOperation(uint8_t opcode);
std::unique_ptr<Operation> makeBranchOperation(uint8_t opcode);
std::unique_ptr<Operation> makeConstantOperation(uint8_t opcode);
std::unique_ptr<Operation> makePropertyOperation(uint8_t opcode);
std::unique_ptr<Operation> makeOperatorOperation(uint8_t opcode);

}  // namespace orvex::as3
