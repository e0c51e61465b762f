// The instructions of one method body. Each instruction is an object of a
// subclass of Operation made by the instruction factory when the body's
// code is decoded; executing it evaluates it symbolically in a Context
// (context.h). The classes are named after the instructions (OpGetLocal,
// OpCallProperty, ...) and live with their family in the ops_*.cpp files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace orvex::as3 {

class AbcInput;
class Context;

class Operation {
 public:
  explicit Operation(uint8_t opcode) : opcode(opcode) {}
  virtual ~Operation();
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;

  // Reads the operands that follow the opcode (by the opcode's format,
  // opcode_table.h). False when they run past the end of the code.
  virtual bool readOperands(AbcInput& input);
  // Evaluates the instruction in `context`. False when the method cannot be
  // evaluated further (the evaluation says why).
  virtual bool execute(Context& context) const;

  uint8_t opcode;
  // Code offsets of the opcode and just behind the operands.
  int32_t begin = 0;
  int32_t end = 0;
  // The operands in their order (an index, register, count or value);
  // unused ones are 0.
  int32_t a = 0;
  int32_t b = 0;
  // Branches: the instruction index the branch goes to (OperationSet
  // resolves it after decoding).
  int32_t target = 0;
};

// lookupswitch: default offset, then case_count + 1 case offsets, all
// relative to the lookupswitch instruction itself.
class OpLookupSwitch : public Operation {
 public:
  using Operation::Operation;
  bool readOperands(AbcInput& input) override;
  bool execute(Context& context) const override;

  int32_t defaultOffset = 0;
  std::vector<int32_t> caseOffsets;
  // Resolved to instruction indexes.
  int32_t defaultTarget = 0;
  std::vector<int32_t> caseTargets;
};

// debug: debug_type, a string index, a register and an extra value.
class OpDebug : public Operation {
 public:
  using Operation::Operation;
  bool readOperands(AbcInput& input) override;

  uint8_t debugType = 0;
  uint8_t reg = 0;
  uint32_t extra = 0;
};

// The instructions of a body live in one arena that their set owns;
// deleting one only destroys it.
struct OperationDeleter {
  void operator()(Operation* operation) const { operation->~Operation(); }
};
using OperationPtr = std::unique_ptr<Operation, OperationDeleter>;

class OperationArena {
 public:
  explicit OperationArena(size_t initialSize) : resource_(std::max<size_t>(initialSize, 256)) {}
  template <class T, class... Args>
  OperationPtr make(Args&&... args) {
    void* memory = resource_.allocate(sizeof(T), alignof(T));
    return OperationPtr(new (memory) T(std::forward<Args>(args)...));
  }

 private:
  std::pmr::monotonic_buffer_resource resource_;
};

// Reads one instruction: the opcode and its operands. Null for an opcode
// without an instruction class or operands beyond the code.
OperationPtr createOperation(AbcInput& input, OperationArena& arena);

class OperationSet {
 public:
  explicit OperationSet(size_t codeLength);
  virtual ~OperationSet();
  OperationSet(const OperationSet&) = delete;
  OperationSet& operator=(const OperationSet&) = delete;

  // Decodes a body's code. Stops at the first instruction that cannot be
  // decoded; readError() then tells where. Branch targets are resolved.
  static std::unique_ptr<OperationSet> decode(std::span<const uint8_t> code);

  int32_t size() const { return static_cast<int32_t>(operations_.size()); }
  const Operation& operator[](int32_t index) const { return *operations_[static_cast<size_t>(index)]; }
  // The code length in bytes.
  int32_t codeLength() const { return codeLength_; }

  // The first instruction index whose offset is at or after `offset`
  // (size() when none): where a branch or an exception range lands. An
  // offset inside an instruction lands on the next one.
  int32_t indexAt(int64_t offset) const;
  // The target of a branch whose offset counts from the start of
  // instruction `k` (the end of the code when k is size()).
  int32_t targetIndex(int32_t k, int32_t offset) const;

  // Where decoding stopped early: the offset of the undecodable
  // instruction and its opcode; offset -1 when the whole code decoded.
  int32_t readErrorOffset() const { return readErrorOffset_; }
  uint8_t readErrorOpcode() const { return readErrorOpcode_; }


 private:
  void resolveTargets();

  OperationArena arena_;  // before the operations, which it outlives
  std::vector<OperationPtr> operations_;
  int32_t codeLength_ = 0;
  int32_t readErrorOffset_ = -1;
  uint8_t readErrorOpcode_ = 0;
};

}  // namespace orvex::as3
