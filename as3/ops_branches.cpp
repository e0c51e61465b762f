// The branch instructions: their evaluation builds the control structures
// (structure.h).
#include "as3/context.h"
#include "as3/opcode_table.h"
#include "as3/operation_families.h"
#include "as3/structure.h"

namespace orvex::as3 {

namespace {

// iftrue, iffalse and the comparing branches.
class OpIf : public Operation {
  using Operation::Operation;
  // Every conditional branch shares this class; evaluateConditionalBranch receives the whole
  // instruction, including its opcode and resolved target.
  bool execute(Context& c) const override { return evaluateConditionalBranch(c, *this); }
};

class OpJump : public Operation {
  using Operation::Operation;
  bool execute(Context& c) const override { return evaluateJump(c, *this); }
};

}  // namespace

bool OpLookupSwitch::execute(Context& c) const { return evaluateLookupSwitch(c, *this); }

OperationPtr makeBranchOperation(uint8_t opcode, OperationArena& arena) {
  if (opcode == kOpJump) return arena.make<OpJump>(opcode);
  if (opcode == kOpLookupSwitch) return arena.make<OpLookupSwitch>(opcode);
  // Two ranges are needed because jump (0x10) sits between them: 0x0C..0x0F are ifnlt..ifnge, and
  // 0x11..0x1A are iftrue..ifstrictne.
  if ((opcode >= kOpIfNlt && opcode <= kOpIfNge) || (opcode >= kOpIfTrue && opcode <= kOpIfStrictNe))
    return arena.make<OpIf>(opcode);
  // Only reached for a byte outside those ranges; the table gives the Branch family to no other
  // opcode.
  return nullptr;
}

}  // namespace orvex::as3
