/*
 * Recognises and builds the pseudo-calls the header lists. An operand is a pseudo-call when it is
 * a Call whose callee is an Identifier with exactly that text. A jump is a call statement of kJump
 * whose arguments are the target index and, optionally, a byte offset, both as unsigned integers.
 */
#include "code/pseudo_calls.h"

namespace orvex {

bool isPseudoCall(const Operand* operand, std::u16string_view name) {
  if (!operand || !operand->is(OperandKind::Call) || !operand->call()) return false;
  const Operand* callee = operand->call()->callee.get();
  return callee && callee->is(OperandKind::Identifier) && callee->text == name;
}

const Operand* pseudoIndex(const Operand* operand, std::u16string_view name) {
  if (!isPseudoCall(operand, name)) return nullptr;
  const auto& arguments = operand->call()->arguments;
  if (arguments.size() != 1 || !arguments[0] || !arguments[0]->is(OperandKind::UnsignedInteger)) return nullptr;
  return arguments[0].get();
}

StatementPtr makeJump(int32_t target) {
  return makeCallStmt(pseudo::kJump, makeUnsignedInteger(static_cast<uint32_t>(target)));
}

StatementPtr makeJump(int32_t target, uint32_t offset) {
  return makeCallStmt(pseudo::kJump, makeUnsignedInteger(static_cast<uint32_t>(target)), makeUnsignedInteger(offset));
}

int32_t jumpTarget(const Statement& statement) {
  if (!statement.isCallTo(pseudo::kJump)) return -1;
  const auto& arguments = statement.call()->arguments;
  if (arguments.empty() || !arguments[0] || !arguments[0]->is(OperandKind::UnsignedInteger)) return -1;
  // The mask keeps the result within 0..INT32_MAX, so -1 stays the only value isJump rejects.
  return static_cast<int32_t>(arguments[0]->unsignedValue() & 0x7FFFFFFF);
}

uint32_t jumpOffset(const Statement& statement) {
  const CallNode* call = statement.call();
  // Looks only at the second argument, whatever the callee; no call, fewer than two arguments or a
  // null second argument gives 0.
  if (!call || call->arguments.size() < 2 || !call->arguments[1]) return 0;
  return call->arguments[1]->unsignedValue();
}

}  // namespace orvex
