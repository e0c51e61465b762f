// Deletion and deep copying of code trees without recursion. Internal to
// the code tree; the public entry points are the destructors and clone().
#pragma once

#include <span>
#include <vector>

#include "code/function.h"
#include "code/multiname.h"
#include "code/operand.h"
#include "code/statement.h"

namespace orvex {

// Collects nodes whose contents are to be deleted and deletes them one at
// a time, each after its own contents have been moved here, so that no
// destructor ever runs on a node that still owns a deep subtree.
class TreeDisposer {
 public:
  TreeDisposer() = default;
  ~TreeDisposer() { drain(); }
  TreeDisposer(const TreeDisposer&) = delete;
  TreeDisposer& operator=(const TreeDisposer&) = delete;

  void add(OperandPtr operand);
  void add(StatementPtr statement);
  // Moves everything `operand` owns here and leaves it a Null leaf.
  void releasePayload(Operand& operand);
  // Moves everything `statement` owns here: payload and children.
  void releaseContent(Statement& statement);
  void drain();

 private:
  void addContent(Function& function);
  void addContent(Multiname& name);
  void addContent(OperandList& list);

  std::vector<OperandPtr> operands_;
  std::vector<StatementPtr> statements_;
};

// Deep copies with an explicit work list: a node is copied without its
// subtrees, and the copies of its sub-nodes are scheduled into the slots
// of the new node.
class TreeCopier {
 public:
  // Any node kind that has a shell(): Operand, Statement, Function,
  // Multiname, Object, CallNode, OperandList.
  template <class Node>
  auto copy(const Node& node) {
    auto result = shell(node);
    run();
    return result;
  }

 private:
  struct OperandJob {
    const Operand* source;
    OperandPtr* target;
  };
  struct StatementJob {
    const Statement* source;
    StatementPtr* target;  // where the copy goes, unless appendTo is set
    Statement* appendTo;   // the copy becomes the new last child of this
    Statement* parent;     // the parent link of a copy stored in target
  };

  void schedule(const OperandPtr& source, OperandPtr& target);
  void run();
  OperandPtr shell(const Operand& operand);
  StatementPtr shell(const Statement& statement);
  std::unique_ptr<Function> shell(const Function& function);
  std::unique_ptr<Multiname> shell(const Multiname& name);
  std::unique_ptr<Object> shell(const Object& object);
  std::unique_ptr<CallNode> shell(const CallNode& call);
  std::unique_ptr<OperandList> shell(const OperandList& list);

  std::vector<OperandJob> operandJobs_;
  std::vector<StatementJob> statementJobs_;
};

// find() over a list of sibling operands evaluated in order (null entries
// skipped): the first result that is not -1, where a 0 becomes 1 when an
// earlier sibling has side effects.
int findAmong(std::span<const Operand* const> operands, const Operand& x);

// Appends the sub-operands that count() and collect() visit, in their
// order: entry keys and values, array elements, callee and arguments,
// a/b/c, a function literal's signature, a multiname's object, namespace
// and name (and its type arguments when `typeArguments`). Null ones are
// left out.
void appendSubOperands(const Operand& operand, bool typeArguments, std::vector<Operand*>& out);

}  // namespace orvex
