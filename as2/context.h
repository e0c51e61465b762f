// The state of evaluating one range of records: the simulated operand
// stack, the statement that receives new statements, and the range.
//
// A nested range (an If body, a case, a with block) is evaluated in a
// Context of its own whose stack goes on from the outer one's (lazily, see
// code/shared_stack.h). Registers belong to the function being decompiled
// (see Decompiler), so that a register variable assigned inside a block
// keeps its name after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "as2/action_record.h"
#include "code/operand.h"
#include "code/shared_stack.h"
#include "code/statement.h"

namespace orvex::as2 {

class Decompiler;

class Context {
 public:
  // The top-level context of a script or function body: an empty stack.
  Context(Decompiler& decompiler, Statement& current, int32_t first, int32_t end);
  // A copy of `outer` (its stack and constant pool) over `current` and the
  // range [first, end). `outer` must stay unchanged while this one lives.
  Context(const Context& outer, Statement& current, int32_t first, int32_t end);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  Decompiler& decompiler() const { return decompiler_; }
  const RecordSet& records() const;
  Statement& current() const { return *current_; }

  // The half-open range of record indices this context evaluates.
  int32_t first() const { return first_; }
  int32_t end() const { return end_; }
  // The record being evaluated (the position stamped on what it makes) and
  // the one to evaluate next, which an action may move forward.
  int32_t currentIndex = 0;
  int32_t nextIndex = 0;
  // Children of the current statement that begin at or before this index
  // have been looked at for a switch by an earlier jump (evaluate_switch).
  int32_t switchScanFloor;

  // ---- The operand stack
  int32_t depth() const { return static_cast<int32_t>(stack_.depth()); }
  // The top entry, or null on an empty stack.
  const Operand* top() const { return stack_.top(); }
  // Removes the top entry; Undefined on an empty stack (an underflow is
  // never an error).
  OperandPtr pop() { return stack_.pop(); }
  // Pops `count` entries; the first popped comes first.
  std::vector<OperandPtr> popMany(int32_t count);
  // Stamps `operand` with the current index (unless it has a position)
  // and pushes it.
  void push(OperandPtr operand);

  // ---- The constant pool of the last ConstantPool action evaluated
  const std::vector<String>* constantPool() const { return pool_; }
  void setConstantPool(const std::vector<String>* pool) { pool_ = pool; }

  // ---- Statements
  // Stamps `statement` with the current index (unless it has a range) and
  // appends it to the current statement.
  Statement* append(StatementPtr statement);
  // A fresh temporary of the decompiler.
  OperandPtr newTemporary();
  // Before a statement with side effects: every value computed in this
  // range and still on the stack, other than constants, temporaries and
  // known names, is stored into a temporary declared where it was
  // computed, so that the statement cannot change what it reads.
  void spillStack();
  // After a register variable changed: values computed from it before and
  // still on the stack are kept in fresh temporaries.
  void spillReadsOf(const Operand& variable);

 private:
  bool inRange(int32_t position) const { return position >= first_ && position < end_; }
  // Turns stack entry `entry` into a fresh temporary declared with its old
  // value at the place of its position.
  void spillEntry(OperandPtr& entry);

  Decompiler& decompiler_;
  Statement* current_;
  int32_t first_;
  int32_t end_;
  SharedStack stack_;
  const std::vector<String>* pool_ = nullptr;
};

}  // namespace orvex::as2
