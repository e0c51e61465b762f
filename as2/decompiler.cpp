/*
 * Implements the session's failure record, the register snapshot, the branch-landing lookup and
 * the loop that evaluates a range of records. evaluateLoop hands each record to its action's
 * simple or nesting evaluator, awaiting the nesting ones, which recurse through evaluateRange into
 * a nested Context. process evaluates the whole body from the root context, then runs the passes
 * even when evaluation failed.
 */
#include "as2/decompiler.h"

#include <algorithm>

#include "as2/evaluate.h"
#include "as2/passes.h"

namespace orvex::as2 {

// Later failures return at once, so the reported offset and reason are those of the first.
void Session::fail(uint32_t offset, String reason) {
  if (failure_.failed) return;
  failure_.failed = true;
  failure_.offset = offset;
  failure_.reason = std::move(reason);
}

void fail(Context& context, const ActionRecord& record, String reason) {
  context.decompiler().session().fail(record.start, std::move(reason));
}

Decompiler::Decompiler(Session& session, Statement& root, const RecordSet& records, const std::vector<String>* pool)
    : session_(session), root_(root), records_(records), context_(*this, root, 0, records.size()) {
  context_.setConstantPool(pool);
}

Decompiler::~Decompiler() = default;

// Each name and value is cloned, so a trial that changes registers leaves the snapshot as it was.
std::vector<Decompiler::Register> Decompiler::saveRegisters() const {
  std::vector<Register> saved;
  saved.reserve(registers_.size());
  for (const Register& r : registers_)
    saved.push_back({r.name ? r.name->clone() : nullptr, r.value ? r.value->clone() : nullptr, r.declaredByFor});
  return saved;
}

// Entry i of branchTargetsBelow_ counts branches landing below index i, so a range's landings are
// entry end minus entry first. Example: one Jump landing on index 3 makes entry 4 one more than
// entry 3, so branchesInto(2, 4) is true and branchesInto(4, 6) is false.
bool Decompiler::branchesInto(int32_t first, int32_t end) {
  if (branchTargetsBelow_.empty()) {
    const int32_t n = records_.size();
    // One slot more than the records, for a branch that lands at the end.
    std::vector<int32_t> landings(static_cast<size_t>(n) + 1, 0);
    for (int32_t i = 0; i < n; ++i) {
      const ActionRecord& r = records_[i];
      if (r.action() != ActionCode::Jump && r.action() != ActionCode::If) continue;
      ++landings[static_cast<size_t>(records_.indexAt(i + 1, r.as<ActionBranch>().offset))];
    }
    branchTargetsBelow_.assign(static_cast<size_t>(n) + 2, 0);
    for (int32_t i = 0; i <= n; ++i)
      branchTargetsBelow_[static_cast<size_t>(i) + 1] = branchTargetsBelow_[static_cast<size_t>(i)] + landings[static_cast<size_t>(i)];
  }
  const int32_t last = static_cast<int32_t>(branchTargetsBelow_.size()) - 1;
  // Keeps both bounds inside the table and end at least first.
  first = std::clamp(first, 0, last);
  end = std::clamp(end, first, last);
  return branchTargetsBelow_[static_cast<size_t>(end)] > branchTargetsBelow_[static_cast<size_t>(first)];
}

Task Decompiler::process() {
  root_.begin = 0;
  root_.end = records_.size();
  const bool evaluated = co_await evaluateLoop(context_);
  runPasses(*this);
  co_return evaluated;
}

Task evaluateLoop(Context& context) {
  const RecordSet& records = context.records();
  Session& session = context.decompiler().session();
  const int32_t end = std::min(context.end(), records.size());
  for (int32_t index = std::max(context.first(), 0); index < end;) {
    const ActionRecord& record = records[index];
    if (record.isEnd()) break;
    if (!session.spend()) {
      fail(context, record, u"the script is too complex to decompile");
      co_return false;
    }
    context.currentIndex = index;
    context.nextIndex = index + 1;
    const Evaluator& evaluator = actionInfo(record.code).evaluator;
    bool ok;
    if (evaluator.nesting)
      ok = co_await evaluator.nesting(context, record);
    else
      ok = evaluator.simple(context, record);
    // session.failed() also catches a failure recorded in a nested range, even when the evaluator
    // itself returned true.
    if (!ok || session.failed()) {
      fail(context, record, String::format(u"%s could not be evaluated", actionName(record.code)));
      co_return false;
    }
    // Every action moves on, whatever its branch offsets say.
    index = std::max(context.nextIndex, index + 1);
  }
  co_return true;
}

Task evaluateRange(const Context& outer, Statement& statement, int32_t first, int32_t end) {
  Context nested(outer, statement, first, end);
  co_return co_await evaluateLoop(nested);
}

}  // namespace orvex::as2
