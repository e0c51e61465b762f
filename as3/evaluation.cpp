/*
 * Drives the symbolic execution of a method as an explicit stack of frames. run executes the top
 * context one instruction at a time, each costing one unit of budget. When that context leaves its
 * range, run pops it and passes it to its continuation, with the parent now on top. start and
 * probe push child contexts that finish before the parent resumes. A probe ends once noteStatement
 * reports its first statement, and everything above the probe frame is then dropped. The first
 * failure stops the run and keeps its reason.
 */
#include "as3/evaluation.h"

#include "as3/context.h"
#include "as3/operation.h"

namespace orvex::as3 {

// 100 instructions give 32 × 100 + 20000 = 23200 units.
int64_t Evaluation::budgetFor(int32_t instructions) {
  // Compiled code stays far below this: each instruction runs once or
  // twice, and each branch copies the registers in use once.
  return 32 * static_cast<int64_t>(instructions) + 20000;
}

bool Evaluation::run(Context& root) {
  const OperationSet& code = root.code();
  root.next = root.rangeBegin;
  // The root is not owned by its frame, and its empty continuation is never called.
  frames_.push_back(Frame{&root, nullptr, Continuation()});
  while (!frames_.empty() && !failed_) {
    const int64_t top = static_cast<int64_t>(frames_.size()) - 1;
    // Frames above a finished probe are discarded without running their continuations.
    if (probeDone_ && top > probeFrame_) {
      frames_.pop_back();  // everything nested in a finished probe is dropped
      continue;
    }
    Context& c = *frames_.back().context;
    const bool probeEnded = probeDone_ && top == probeFrame_;
    // An instruction may set c.next to branch; a next outside the range ends the context, and so
    // does a probe that has ended even with instructions left.
    if (!probeEnded && c.next >= c.rangeBegin && c.next < c.rangeEnd) {
      c.current = c.next;
      c.next = c.current + 1;
      if (!spend(1)) break;
      // Gives a reason when an instruction returns false without failing the evaluation itself.
      if (!code[c.current].execute(c) && !failed_) fail(u"an instruction could not be evaluated");
      continue;
    }
    Frame done = std::move(frames_.back());
    frames_.pop_back();
    // The root finished; nothing is left to continue.
    if (frames_.empty()) break;
    // probing() turns false before the continuation runs, but probeBegin_ is kept so that it can
    // read probedBegin().
    if (top == probeFrame_) {
      probeFrame_ = -1;
      probeBlock_ = nullptr;
      probeDone_ = false;
    }
    done.then(*frames_.back().context, std::move(done.owned));
  }
  frames_.clear();
  return !failed_;
}

void Evaluation::start(std::unique_ptr<Context> child, Continuation then) {
  Context* raw = child.get();
  const int32_t count = raw->code().size();
  // Clamps the child's range to the instructions that exist.
  if (raw->rangeEnd > count) raw->rangeEnd = count;
  if (raw->rangeBegin < 0) raw->rangeBegin = 0;
  raw->next = raw->rangeBegin;
  frames_.push_back(Frame{raw, std::move(child), std::move(then)});
}

void Evaluation::probe(std::unique_ptr<Context> child, Continuation then) {
  // The index the child's frame is about to get.
  probeFrame_ = static_cast<int64_t>(frames_.size());
  probeBlock_ = child->block;
  probeBegin_ = -1;
  probeDone_ = false;
  start(std::move(child), std::move(then));
}

void Evaluation::noteStatement(const Statement* block, const Statement& statement) {
  // Records only the first statement added to the probed block while the probe is still running.
  if (probeFrame_ >= 0 && !probeDone_ && block == probeBlock_) {
    probeBegin_ = statement.begin;
    probeDone_ = true;
  }
}

bool Evaluation::spend(int64_t units) {
  budget_ -= units;
  // The budget may go below zero; the failure and its reason are recorded once.
  if (budget_ < 0 && !failed_) fail(u"it takes more work than its size warrants");
  return !failed_;
}

bool Evaluation::spendCopy(Operand& copy) {
  constexpr OperandMask kComposite =
      maskOf(OperandKind::ObjectLiteral, OperandKind::ArrayLiteral, OperandKind::FunctionLiteral, OperandKind::Call,
             OperandKind::Operator, OperandKind::MultinameRef);
  // A simple operand costs one unit; a composite costs one per node it collects, with scratch_
  // reused between calls.
  if (!copy.isAnyOf(kComposite)) return spend(1);
  scratch_.clear();
  copy.collect(~OperandMask{0}, scratch_);
  return spend(static_cast<int64_t>(scratch_.size()));
}

bool Evaluation::fail(String reason) {
  // Only the first reason is kept, so later failures don't hide the cause.
  if (!failed_) {
    failed_ = true;
    failure_ = std::move(reason);
  }
  return false;
}

}  // namespace orvex::as3
