// Turns the records of one script or function body into a code tree:
// every action is evaluated once, in order, against a simulated stack
// (evaluate.h), jumps become blocks as they are met, and the structuring
// passes (passes.h) tidy the tree afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "as2/action_record.h"
#include "as2/context.h"
#include "as2/task.h"
#include "code/statement.h"

namespace orvex::as2 {

// What one script's decompilation shares between its function bodies: the
// scheduler of nested evaluation, the work budget, and the first failure.
class Session {
 public:
  // Work is counted in evaluated records. Byte code can make some ranges
  // be evaluated more than once (a conditional expression is tried before
  // it is taken); the budget keeps pathological input from running long.
  explicit Session(int64_t recordCount) : budget_(64 * recordCount + 100000) {}

  Scheduler& scheduler() { return scheduler_; }
  bool spend(int64_t work = 1) {
    budget_ -= work;
    return budget_ >= 0;
  }

  // The first failure: where evaluation stopped and why.
  struct Failure {
    bool failed = false;
    uint32_t offset = 0;
    String reason;
  };
  bool failed() const { return failure_.failed; }
  uint32_t failureOffset() const { return failure_.offset; }
  const String& failureReason() const { return failure_.reason; }
  void fail(uint32_t offset, String reason);
  // A trial evaluation (one that may be discarded) saves the failure state
  // before and puts it back when the trial is dropped.
  Failure saveFailure() const { return failure_; }
  void restoreFailure(Failure saved) { failure_ = std::move(saved); }

 private:
  Scheduler scheduler_;
  int64_t budget_;
  Failure failure_;
};


class Decompiler {
 public:
  // Starts temporaries at this number; register variables are __u0 to __u255.
  static constexpr int32_t kFirstTemporary = 256;

  // Decompiles `records` into the children of `root`. `pool` is the
  // constant pool in effect where the code starts (a function shares that
  // of the code that defines it).
  Decompiler(Session& session, Statement& root, const RecordSet& records, const std::vector<String>* pool);
  ~Decompiler();

  Session& session() const { return session_; }
  Statement& root() const { return root_; }
  const RecordSet& records() const { return records_; }
  Context& context() { return context_; }

  // Evaluates every record, then runs the structuring passes, also over
  // what was made when evaluation failed. False when evaluation failed.
  Task process();

  OperandPtr newTemporary() { return makeTemporary(nextTemporary_++); }
  // Whether a branch of the records leads to an index in [first, end).
  bool branchesInto(int32_t first, int32_t end);
  int32_t temporaryLimit() const { return nextTemporary_; }
  // Above the highest register that was given a name.
  int32_t registerLimit() const { return static_cast<int32_t>(registers_.size()); }

  // ---- Registers: the variable that stands for each register, and what a
  // read of it pushes. Both start empty (null).
  const Operand* registerName(uint8_t r) const { return r < registers_.size() ? registers_[r].name.get() : nullptr; }
  const Operand* registerValue(uint8_t r) const { return r < registers_.size() ? registers_[r].value.get() : nullptr; }
  void setRegisterName(uint8_t r, OperandPtr name) { slot(r).name = std::move(name); }
  void setRegisterValue(uint8_t r, OperandPtr value) { slot(r).value = std::move(value); }
  bool registerDeclaredByFor(uint8_t r) const { return r < registers_.size() && registers_[r].declaredByFor; }
  void setRegisterDeclaredByFor(uint8_t r, bool value) { slot(r).declaredByFor = value; }
  // In a DefineFunction2 body registers hold the function's own local
  // variables: they are never folded away.
  bool keepsRegisterVariables() const { return keepsRegisterVariables_; }
  void keepRegisterVariables() { keepsRegisterVariables_ = true; }
  struct Register {
    OperandPtr name;
    OperandPtr value;
    // Declared by the init of a for loop: the next loop declares it again,
    // as for (var i = ...) is written.
    bool declaredByFor = false;
  };
  // A copy of the register table, for a trial evaluation to put back.
  std::vector<Register> saveRegisters() const;
  void restoreRegisters(std::vector<Register> saved) { registers_ = std::move(saved); }

 private:
  Register& slot(uint8_t r) {
    if (r >= registers_.size()) registers_.resize(r + 1u);
    return registers_[r];
  }

  Session& session_;
  Statement& root_;
  const RecordSet& records_;
  Context context_;
  int32_t nextTemporary_ = kFirstTemporary;
  std::vector<Register> registers_;
  bool keepsRegisterVariables_ = false;
  // Branches landing on indices below i: entry i (made on first use).
  std::vector<int32_t> branchTargetsBelow_;
};

// Evaluates the records of `context`'s range in order into its current
// statement. Stops at an End action; false when an action failed.
Task evaluateLoop(Context& context);

// Evaluates [first, end) into `statement` in a copy of `outer`.
Task evaluateRange(const Context& outer, Statement& statement, int32_t first, int32_t end);

}  // namespace orvex::as2
