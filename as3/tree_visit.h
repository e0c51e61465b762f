// Visits every statement of a decompiled file: the children of every
// statement, the init and step of for loops, and the bodies of functions
// (declared functions, methods and function literals), without recursion.
#pragma once

#include <functional>

#include "base/string.h"
#include "code/statement.h"

namespace orvex::as3 {

// The package and class a statement belongs to (empty when none).
struct Enclosing {
  const String* packageName = nullptr;
  const String* className = nullptr;
};

// Calls visit(statement, enclosing) before the statements inside it. The
// callback may change the statement's operands but not its children.
void visitStatements(Statement& root, const std::function<void(Statement&, const Enclosing&)>& visit);

// The function literals among a statement's own operands.
void collectFunctionLiterals(Statement& statement, std::vector<Operand*>& out);

}  // namespace orvex::as3
