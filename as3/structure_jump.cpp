// Unconditional jumps. Backward, a jump closes an endless loop (or is a
// continue when it leaves the structure being built). Forward, a jump over
// exception handlers ends a try block:
//
//   F: <try body>            try { <try body> }
//   k: jump T                catch (e:Error) { <handler 1> }
//   H1: <handler 1>          catch (e:*) { <handler 2> }
//   H2: <handler 2>
//   T:
//
// and a finally block follows as the code that "pushbyte 255; jump V" at
// the continuation leads to, up to the lookupswitch that returns from it.
// Any other forward jump either continues at its target within the range
// (the structure that owns the skipped code evaluates it later) or leaves
// the range as "%jump".
#include <algorithm>

#include "as3/abc_file.h"
#include "as3/context.h"
#include "as3/decompiler.h"
#include "as3/evaluation.h"
#include "as3/opcode_table.h"
#include "as3/operation.h"
#include "as3/structure.h"
#include "code/pseudo_calls.h"
#include "code/statement.h"

namespace orvex::as3 {

namespace {

struct TryState {
  std::vector<Handler> handlers;
  size_t next = 0;
  int32_t T = 0;
  int32_t continuation = 0;
};

// Drops the "%jump" that ends `block`; its target lowers the continuation.
void takeTrailingJump(Statement& block, int32_t& continuation, int32_t limit) {
  int32_t target;
  if (Statement* jump = trailingJump(block, target)) {
    block.removeChild(jump);
    if (target < limit) continuation = std::min(continuation, target);
  }
}

void finishTry(Context& c, std::unique_ptr<TryState> state) {
  const OperationSet& code = c.code();
  const int32_t X = state->continuation;
  c.next = X;
  // A finally block: "pushbyte 255; jump V" at the continuation, the
  // finally code from V up to the lookupswitch that returns from it.
  if (X + 1 >= code.size() || code[X].opcode != kOpPushByte || code[X].a != -1 || code[X + 1].opcode != kOpJump)
    return;
  const int32_t V = code[X + 1].target;
  if (V <= X + 1 || V >= c.rangeEnd) return;
  int32_t L = V;
  while (L < c.rangeEnd && code[L].opcode != kOpLookupSwitch) ++L;
  c.evaluation().spend(L - V);
  if (L >= c.rangeEnd) return;
  StatementPtr finallyStmt = makeFinally();
  finallyStmt->begin = V;
  finallyStmt->end = L + 1;
  Statement* finallyRaw = c.append(std::move(finallyStmt));
  c.evaluation().start(c.subContext(finallyRaw, V, L),
                       [L](Context& parent, std::unique_ptr<Context>) { parent.next = L + 1; });
}

void nextCatch(Context& c, std::unique_ptr<TryState> state) {
  if (state->next >= state->handlers.size()) {
    finishTry(c, std::move(state));
    return;
  }
  const size_t i = state->next++;
  const Handler& handler = state->handlers[i];
  const ExceptionInfo& record = c.site().body->exceptions[handler.record];
  const int32_t end =
      std::min(i + 1 < state->handlers.size() ? state->handlers[i + 1].start : state->T, c.rangeEnd);
  OperandPtr variable = record.varName ? c.owner().typeOperand(record.varName) : nullptr;
  if (!variable) variable = makeIdentifier(u"__e", NameRole::LocalName);
  OperandPtr type = record.excType ? c.owner().typeOperand(record.excType) : nullptr;
  StatementPtr catchStmt = makeCatch(std::move(variable), std::move(type));
  catchStmt->begin = handler.start;
  catchStmt->end = end;
  Statement* catchRaw = c.append(std::move(catchStmt));
  // A handler starts with an empty scope stack and pushes its scopes again.
  std::unique_ptr<Context> handlerContext = c.subContext(catchRaw, handler.start, end);
  handlerContext->scopes.clear();
  c.evaluation().start(std::move(handlerContext),
                       [state = std::move(state), catchRaw](Context& parent, std::unique_ptr<Context>) mutable {
                         takeTrailingJump(*catchRaw, state->continuation, INT32_MAX);
                         nextCatch(parent, std::move(state));
                       });
}

bool tryBlock(Context& c, std::vector<Handler> handlers, int32_t T) {
  const int32_t k = c.current;
  auto state = std::make_unique<TryState>();
  state->handlers = std::move(handlers);
  state->T = T;
  state->continuation = T;
  const int32_t from = state->handlers.front().from;
  const int32_t firstHandler = state->handlers.front().start;
  Statement* first = c.firstStatementFrom(from);
  StatementPtr tryStmt = makeTry();
  tryStmt->begin = from;
  tryStmt->end = k;
  Statement* tryRaw = c.append(std::move(tryStmt));
  if (first) Statement::moveSiblings(first, tryRaw, tryRaw, nullptr);
  if (k + 1 >= firstHandler) {
    nextCatch(c, std::move(state));
    return true;
  }
  c.evaluation().start(c.subContext(tryRaw, k + 1, firstHandler),
                       [state = std::move(state), tryRaw](Context& parent, std::unique_ptr<Context>) mutable {
                         takeTrailingJump(*tryRaw, state->continuation, state->T);
                         nextCatch(parent, std::move(state));
                       });
  return true;
}

}  // namespace

bool evaluateJump(Context& c, const Operation& jump) {
  const int32_t k = c.current;
  const int32_t T = jump.target;
  if (T <= k) {
    if (leavesStructure(c, T)) {
      c.append(makeContinue());
      return true;
    }
    if (Statement* first = c.firstStatementFrom(T)) {
      // The body ran once on the way here: an endless loop around it.
      StatementPtr loop = makeDoWhile(makeTrue());
      loop->begin = T;
      loop->end = k + 1;
      Statement* loopRaw = c.block->insertBefore(std::move(loop), first);
      Statement::moveSiblings(first, nullptr, loopRaw, nullptr);
      return true;
    }
    StatementPtr loop = makeFor(nullptr, nullptr, nullptr);
    loop->begin = T;
    loop->end = k + 1;
    Statement* loopRaw = c.append(std::move(loop));
    c.evaluation().start(c.subContext(loopRaw, T, k), [](Context& parent, std::unique_ptr<Context> body) {
      parent.registers = std::move(body->registers);
    });
    return true;
  }

  // The exception handlers that this jump skips, their try ranges before it.
  const std::vector<Handler>& all = c.site().handlers;
  std::vector<Handler> handlers;
  auto h = std::upper_bound(all.begin(), all.end(), k, [](int32_t at, const Handler& x) { return at < x.start; });
  for (; h != all.end() && h->start < T && h->start < c.rangeEnd; ++h) {
    if (h->from < k) handlers.push_back(*h);
    if (!c.evaluation().spend(1)) return false;
  }
  if (!handlers.empty()) return tryBlock(c, std::move(handlers), T);
  if (T >= c.rangeEnd)
    c.append(makeJump(T));
  else
    c.next = T;
  return true;
}

}  // namespace orvex::as3
