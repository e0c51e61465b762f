// Actions that own the records following them: with, frame-loaded blocks
// and try/catch/finally.
#include <algorithm>

#include "as2/decompiler.h"
#include "as2/evaluate.h"
#include "as2/names.h"

namespace orvex::as2::evaluate {
namespace {

// The index `size` bytes on from the start of record `from`, kept inside
// the range being evaluated so that blocks nest.
int32_t blockEnd(const Context& context, int32_t from, int64_t size) {
  return std::clamp(context.records().indexAt(from, size), from, std::max(from, context.end()));
}

Statement* appendBlock(Context& context, StatementPtr block, int32_t begin, int32_t end) {
  block->begin = begin;
  block->end = end;
  return context.append(std::move(block));
}

}  // namespace

Task with(Context& context, const ActionRecord& record) {
  const int32_t current = context.currentIndex;
  const int32_t end = blockEnd(context, current + 1, record.as<ActionWith>().blockSize);
  Statement* block = appendBlock(context, makeWith(context.pop()), current, end);
  context.nextIndex = end;
  co_return co_await evaluateRange(context, *block, current + 1, end);
}

Task waitForFrame(Context& context, const ActionRecord& record) {
  const auto& wait = record.as<ActionWaitForFrame>();
  const int32_t current = context.currentIndex;
  // The skip count is in actions, not bytes.
  const int32_t end = std::clamp(current + 1 + wait.skipCount, current + 1, std::max(current + 1, context.end()));
  // WaitForFrame holds a 0-based frame; WaitForFrame2 takes the frame as
  // the script wrote it.
  OperandPtr frame = record.action() == ActionCode::WaitForFrame ? makeInteger(wait.frame + 1) : context.pop();
  // Some compilers skip one action, a jump over the jump to the block's
  // end: WaitForFrame; Jump body; Jump end; body: ...; end:.
  int32_t first = current + 1;
  int32_t last = end;
  const RecordSet& records = context.records();
  if (wait.skipCount == 1 && current + 2 < context.end() && records[current + 1].action() == ActionCode::Jump &&
      records[current + 2].action() == ActionCode::Jump) {
    const int32_t body = records.indexAt(current + 2, records[current + 1].as<ActionBranch>().offset);
    const int32_t after = records.indexAt(current + 3, records[current + 2].as<ActionBranch>().offset);
    if (body == current + 3 && after >= body && after <= context.end()) {
      first = body;
      last = after;
    }
  }
  Statement* block = appendBlock(context, makeIfFrameLoaded(std::move(frame)), current, last);
  context.nextIndex = last;
  co_return co_await evaluateRange(context, *block, first, last);
}

Task tryBlock(Context& context, const ActionRecord& record) {
  const auto& t = record.as<ActionTry>();
  const int32_t current = context.currentIndex;
  const int32_t tryEnd = blockEnd(context, current + 1, t.trySize);
  Statement* tryStatement = appendBlock(context, makeTry(), current, tryEnd);
  if (!co_await evaluateRange(context, *tryStatement, current + 1, tryEnd)) co_return false;
  int32_t end = tryEnd;
  if (t.flags & ActionTry::kHasCatch) {
    const int32_t catchEnd = blockEnd(context, tryEnd, t.catchSize);
    OperandPtr variable;
    if (t.flags & ActionTry::kCatchInRegister) {
      // The caught value lives in a register: it gets a name of its own.
      variable = makeIdentifier(u"__e", NameRole::LocalName);
      context.decompiler().setRegisterName(t.catchRegister, variable->clone());
      context.decompiler().setRegisterValue(t.catchRegister, variable->clone());
    } else {
      variable = makeIdentifier(declarableName(t.catchName), NameRole::LocalName);
    }
    Statement* catchStatement = appendBlock(context, makeCatch(std::move(variable), nullptr), tryEnd, catchEnd);
    if (!co_await evaluateRange(context, *catchStatement, tryEnd, catchEnd)) co_return false;
    end = catchEnd;
  }
  if (t.flags & ActionTry::kHasFinally) {
    const int32_t finallyEnd = blockEnd(context, end, t.finallySize);
    Statement* finallyStatement = appendBlock(context, makeFinally(), end, finallyEnd);
    if (!co_await evaluateRange(context, *finallyStatement, end, finallyEnd)) co_return false;
    end = finallyEnd;
  }
  context.nextIndex = end;
  co_return true;
}

}  // namespace orvex::as2::evaluate
