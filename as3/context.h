// Symbolic execution of a method body. A Context holds what the
// instructions work on: the registers (each with the variable that names it
// in source and the expression it currently holds), the evaluation stack of
// expressions, the scope stack, and the statement block that new
// statements go to. Branches, loops, switches and exception handlers are
// evaluated in sub-contexts: deep copies that execute a nested range of
// instructions into a nested block (see evaluation.h for how they run).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "code/multiname.h"
#include "code/operand.h"
#include "code/shared_stack.h"
#include "code/statement.h"

namespace orvex::as3 {

class AbcFile;
class ClassInfo;
class Decompiler;
class Evaluation;
class InstanceInfo;
class MethodBody;
class OperationSet;
class ScriptInfo;

// Operand::mark bit of values that are scope objects (the global object,
// activations, catch scopes, what findproperty found): they are never
// assigned to temporaries and never become objects of a property name.
inline constexpr uint8_t kScopeMark = 1;

// An exception handler of the body, as instruction indexes.
struct Handler {
  int32_t start;    // the handler's first instruction
  int32_t from;     // the first instruction of the range it guards
  uint32_t record;  // its exception record
};

// The method being evaluated and where it sits. Shared by every context of
// one method.
struct MethodSite {
  MethodSite(Decompiler& owner, const AbcFile& abc, const OperationSet& code) : owner(owner), abc(abc), code(code) {}

  Decompiler& owner;
  const AbcFile& abc;
  const OperationSet& code;
  const MethodBody* body = nullptr;
  int32_t scriptIndex = -1;
  int32_t classIndex = -1;
  int32_t instanceIndex = -1;
  int32_t methodIndex = -1;
  const ScriptInfo* script = nullptr;
  const InstanceInfo* instance = nullptr;
  const ClassInfo* klass = nullptr;
  // The body's exception handlers, ordered by their start.
  std::vector<Handler> handlers;
  // The method's own body block: no loop or structure encloses it.
  const Statement* root = nullptr;
  Evaluation* evaluation = nullptr;
};

// A local register: the variable that names it in source (parameter,
// "this", a temporary) and the expression it holds. Mostly it holds its
// own variable, which is then not stored twice. The operands are never
// changed once stored, so copies of a register (one per branch) share
// them.
class Register {
 public:
  // Null until something is assigned to the register.
  const Operand* variable() const { return variable_.get(); }
  void setVariable(OperandPtr variable) { variable_ = std::move(variable); }

  // The expression the register holds, or null.
  const Operand* value() const { return holdsVariable_ ? variable_.get() : value_.get(); }
  void setValue(OperandPtr value) {
    value_ = std::move(value);
    holdsVariable_ = false;
  }
  void holdVariable() {
    value_.reset();
    holdsVariable_ = true;
  }

 private:
  std::shared_ptr<const Operand> variable_;
  std::shared_ptr<const Operand> value_;
  bool holdsVariable_ = false;
};

class Context {
 public:
  // Registers beyond this are not tracked (a hostile local count must not
  // size anything): reading one gives undefined, writing one still makes
  // its assignment.
  static constexpr uint32_t kMaxRegisters = 1u << 16;

  Context(const MethodSite& site, Statement* block, int32_t rangeBegin, int32_t rangeEnd);
  virtual ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // A sub-context executing [from, to) into `block`: deep copies of the
  // registers and scopes, and the stack as it is here, shared lazily
  // (code/shared_stack.h). This context must not change while the
  // sub-context runs.
  std::unique_ptr<Context> subContext(Statement* block, int32_t from, int32_t to) const;

  const MethodSite& site() const { return *site_; }
  Decompiler& owner() const { return site_->owner; }
  const AbcFile& abc() const { return site_->abc; }
  const OperationSet& code() const { return site_->code; }
  Evaluation& evaluation() const { return *site_->evaluation; }

  // ---- Evaluation stack
  // Appends `operand`, giving it the current position when it has none.
  void push(OperandPtr operand);
  // The top of the stack; undefined when it is empty.
  OperandPtr pop();
  size_t depth() const { return stack_.depth(); }

  // ---- Statements
  // Appends `statement` to the block, with the current instruction as its
  // range unless it has one.
  Statement* append(StatementPtr statement);
  // t = expression; pushes t.
  void hoist(OperandPtr expression);
  OperandPtr newTemporary();
  // The first statement of the block that begins at or after `position`,
  // or null.
  Statement* firstStatementFrom(int32_t position) const;

  // ---- Registers
  // The register, created on first use; null beyond kMaxRegisters.
  Register* reg(uint32_t index);
  // A copy of what the register holds (undefined when nothing).
  OperandPtr registerValue(uint32_t index);
  // The register's variable, a new temporary when it has none (a fresh
  // temporary each time for untracked registers).
  OperandPtr variableOf(uint32_t index);
  // Before an assignment to `variable`: stack entries made in this range
  // that are that variable get the old value through a temporary, so
  // values pushed earlier keep it.
  void spill(const Operand& variable);
  // Assigns `value` to `target` (after spilling it).
  void assign(OperandPtr target, OperandPtr value);

  // ---- Names
  // The property name of multiname `index`, its run-time parts popped from
  // the stack; the object is `object`, or popped when null. With `super`,
  // the object becomes super.
  OperandPtr buildMultiname(uint32_t index, bool super, OperandPtr object);

  std::vector<Register> registers;
  std::vector<OperandPtr> scopes;
  Statement* block;
  int32_t rangeBegin;
  int32_t rangeEnd;
  int32_t next;
  int32_t current;

 private:
  const MethodSite* site_;
  SharedStack stack_;
};

}  // namespace orvex::as3
