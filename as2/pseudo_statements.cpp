/*
 * Builds and reads the pseudo-statements as calls named by the reserved strings; a jump carries
 * its target record index and its byte offset as two unsigned integer arguments.
 */
#include "as2/pseudo_statements.h"

namespace orvex::as2 {

StatementPtr makeJump(int32_t target, uint32_t offset) {
  // The signed target is stored as unsigned here, and jumpTarget casts it back.
  return makeCallStmt(String(kJump), makeUnsignedInteger(static_cast<uint32_t>(target)), makeUnsignedInteger(offset));
}

bool isJump(const Statement& statement) { return statement.isCallTo(kJump); }

int32_t jumpTarget(const Statement& statement) {
  const CallNode* call = statement.call();
  // A call without arguments, or with a null first argument, reads as target 0; jumpOffset
  // likewise gives 0 when its second argument is missing.
  if (!call || call->arguments.empty() || !call->arguments[0]) return 0;
  return static_cast<int32_t>(call->arguments[0]->unsignedValue());
}

uint32_t jumpOffset(const Statement& statement) {
  const CallNode* call = statement.call();
  if (!call || call->arguments.size() < 2 || !call->arguments[1]) return 0;
  return call->arguments[1]->unsignedValue();
}

bool isSetTarget(const Statement& statement) { return statement.isCallTo(kSetTarget); }

bool isPseudoStatement(const Statement& statement) {
  return statement.isCallTo(kJump) || statement.isCallTo(kSetTarget) || statement.isCallTo(kExtends) ||
         statement.isCallTo(kImplements);
}

}  // namespace orvex::as2
