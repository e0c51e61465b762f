/*
 * Walks a statement tree depth first with an explicit stack, calling the visitor on each statement
 * before anything inside it and passing down the innermost package and class names seen so far.
 */
#include "as3/tree_visit.h"

#include <vector>

namespace orvex::as3 {

void collectFunctionLiterals(Statement& statement, std::vector<Operand*>& out) {
  statement.collect(maskOf(OperandKind::FunctionLiteral), out);
}

void visitStatements(Statement& root, const std::function<void(Statement&, const Enclosing&)>& visit) {
  struct Item {
    Statement* statement;
    Enclosing enclosing;
  };
  std::vector<Item> stack{{&root, {}}};
  std::vector<Operand*> literals;
  while (!stack.empty()) {
    // Copied out before pop_back, because popping destroys the stack slot it lives in.
    const Item item = stack.back();
    stack.pop_back();
    Statement& s = *item.statement;
    visit(s, item.enclosing);
    Enclosing inner = item.enclosing;
    if (s.is(StatementKind::Package) && s.name()) inner.packageName = &s.name()->text;
    if (s.is(StatementKind::ClassDecl) && s.name()) inner.className = &s.name()->text;
    // Pushed in reverse, so that they come off the stack in order.
    for (Statement* c = s.lastChild(); c; c = c->previous()) stack.push_back({c, inner});
    if (s.step()) stack.push_back({s.step(), inner});
    if ((s.is(StatementKind::MethodDecl) || s.is(StatementKind::FunctionDecl)) && s.function() &&
        s.function()->body)
      stack.push_back({s.function()->body.get(), inner});
    literals.clear();
    collectFunctionLiterals(s, literals);
    for (auto it = literals.rbegin(); it != literals.rend(); ++it)
      if (Function* f = (*it)->function(); f && f->body) stack.push_back({f->body.get(), inner});
    // Pushed last so it comes off first: after a statement come its init, its function literal
    // bodies in order, its own function body, its step and finally its children.
    if (s.init()) stack.push_back({s.init(), inner});
  }
}

}  // namespace orvex::as3
