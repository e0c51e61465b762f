// Runs the symbolic execution of one method body. Nested ranges (the then
// part of an if, a loop body, the cases of a switch, exception handlers)
// are executed in sub-contexts, and what the structure does with their
// result happens in a continuation. The evaluation keeps the sub-contexts
// on a stack of frames of its own instead of the machine stack, so that
// deeply nested code (long else-if chains, a switch over hundreds of
// strings) needs no deep recursion.
//
// Every method has a budget of work: each executed instruction, each
// operand copied into a sub-context and each entry searched for a spill
// costs from it. Branches into the middle of ranges, loops into loops and
// other shapes only an obfuscator makes can make a body evaluate parts of
// itself many times over; when the budget is spent, the method's
// evaluation fails instead of running on.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/string.h"
#include "code/operand.h"

namespace orvex {
class Statement;
}

namespace orvex::as3 {

class Context;

// What happens when a sub-context has executed its range: called with the
// context that started it and the finished sub-context. Move-only, so that
// it can own statements and operands.
class Continuation {
 public:
  Continuation() = default;
  template <class F>
  Continuation(F f) : impl_(std::make_unique<Impl<F>>(std::move(f))) {}  // NOLINT: implicit from lambdas
  void operator()(Context& parent, std::unique_ptr<Context> child) {
    if (impl_) impl_->call(parent, std::move(child));
  }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual void call(Context& parent, std::unique_ptr<Context> child) = 0;
  };
  template <class F>
  struct Impl : Base {
    explicit Impl(F f) : f(std::move(f)) {}
    void call(Context& parent, std::unique_ptr<Context> child) override { f(parent, std::move(child)); }
    F f;
  };
  std::unique_ptr<Base> impl_;
};

class Evaluation {
 public:
  // The budget of a method with `instructions` instructions.
  static int64_t budgetFor(int32_t instructions);

  explicit Evaluation(int64_t budget) : budget_(budget) {}

  // Executes `root` over its range, with everything nested in it. False
  // when the method could not be evaluated; failure() says why.
  bool run(Context& root);

  // Executes `child` over its range on top of the context executing now
  // (its parent), then calls `then`.
  void start(std::unique_ptr<Context> child, Continuation then);
  // As start, but only until the first statement lands in the child's
  // block; then everything nested in the child is dropped and `then` runs.
  // probedBegin() tells where that statement began (-1 for none). Used to
  // see whether a loop body was already evaluated once before its
  // backward branch.
  void probe(std::unique_ptr<Context> child, Continuation then);
  bool probing() const { return probeFrame_ >= 0; }
  int32_t probedBegin() const { return probeBegin_; }
  // Told of every statement added to a block.
  void noteStatement(const Statement* block, const Statement& statement);

  // Takes `units` of work from the budget; false (and the evaluation
  // fails) when it is spent.
  bool spend(int64_t units);
  // The number of nodes of an expression, spent from the budget.
  bool spendCopy(Operand& copy);
  // Ends the evaluation with a reason; returns false.
  bool fail(String reason);
  bool failed() const { return failed_; }
  const String& failure() const { return failure_; }

 private:
  struct Frame {
    Context* context;
    std::unique_ptr<Context> owned;
    Continuation then;
  };

  std::vector<Frame> frames_;
  int64_t budget_;
  bool failed_ = false;
  String failure_;
  int64_t probeFrame_ = -1;
  const Statement* probeBlock_ = nullptr;
  int32_t probeBegin_ = -1;
  bool probeDone_ = false;
  std::vector<Operand*> scratch_;
};

}  // namespace orvex::as3
