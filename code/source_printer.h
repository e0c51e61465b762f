// Prints a code tree as ActionScript source: CR LF line ends, one TAB per
// indentation level, parentheses where precedence needs them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "code/operand.h"
#include "code/statement.h"
#include "base/string.h"
#include "base/text_output_stream.h"

namespace orvex {

class SourcePrinter {
 public:
  // Deeper levels are printed at this indentation, so that a degenerate
  // nesting cannot make the output grow with the square of its depth.
  static constexpr int32_t kMaxIndentTabs = 64;

  // Writes to `output` (through its write only; the caller flushes).
  explicit SourcePrinter(TextOutputStream& output) : output_(output) {}

  // Prints one statement; `terminate` asks for the ";" of simple
  // statements (false for the init and step parts of a for loop).
  void printStatement(const Statement& statement, bool terminate = true);
  // Prints the children of `statement`, one per line, without a line break
  // after the last, so that "} else {" shares a line.
  void printChildren(const Statement& statement);
  // Prints one expression.
  void printOperand(const Operand& operand);

 private:
  enum class ItemType : uint8_t { Text, Newline, Operand, Wrapped, Access, Statement, Children, FunctionTail, Call };
  // One pending step of the output; the printer works through a stack of
  // them instead of recursing, however deep the tree.
  struct Item {
    ItemType type;
    int32_t number;  // Newline: the indentation change; Statement: terminate; Children: 1 for the first
    const void* node;
    std::u16string_view text;
  };

  static Item text(std::u16string_view t) { return {ItemType::Text, 0, nullptr, t}; }
  static Item newline(int32_t delta) { return {ItemType::Newline, delta, nullptr, {}}; }
  static Item operand(const Operand* op) { return {ItemType::Operand, 0, op, {}}; }
  static Item access(const Operand* op) { return {ItemType::Access, 0, op, {}}; }
  static Item statement(const Statement* s, bool terminate) { return {ItemType::Statement, terminate, s, {}}; }
  static Item children(const Statement* first, bool isFirst) { return {ItemType::Children, isFirst, first, {}}; }
  static Item functionTail(const Function* f) { return {ItemType::FunctionTail, 0, f, {}}; }
  static Item call(const CallNode* c) { return {ItemType::Call, 0, c, {}}; }
  // `op`, inside parentheses when it is an operator or a function literal
  // and `wrap` holds.
  static Item sub(const Operand* op, bool wrap) {
    return {wrap && op && (op->is(OperandKind::Operator) || op->is(OperandKind::FunctionLiteral)) ? ItemType::Wrapped
                                                                                               : ItemType::Operand,
            0, op, {}};
  }

  void run(Item first);
  // Queues `item` to be printed after the items added before it.
  void add(Item item) { sequence_.push_back(item); }
  void addBlock(const Statement& s);
  void addKeywordBlock(std::u16string_view keyword, const Statement& s, bool withCondition);

  void expandOperand(const Operand& op);
  void expandOperator(const OperatorNode& node);
  void expandMultiname(const Multiname& name);
  void expandStatement(const Statement& s, bool terminate);
  void expandFunctionTail(const Function* f);
  void expandCall(const CallNode& c);
  void expandAccess(const Operand& op);
  void writeHandlerHead(uint32_t flags);

  void write(std::u16string_view t);
  void writeNewline(int32_t delta);
  void writeInteger(int64_t value);
  void writeQuoted(std::u16string_view characters);

  TextOutputStream& output_;
  int32_t indent_ = 0;
  bool atLineStart_ = true;
  char16_t lastChar_ = 0;
  std::vector<Item> stack_;
  std::vector<Item> sequence_;
};

// The source text of a whole script or of one expression.
String printSource(const Statement& root);
String printSource(const Operand& expression);

}  // namespace orvex
