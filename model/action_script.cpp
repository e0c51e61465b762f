#include "model/action_script.h"

#include "code/statement.h"

namespace orvex {

ActionScript::ActionScript() : root(std::make_unique<Statement>(StatementKind::Block)) {}

ActionScript::ActionScript(std::unique_ptr<Statement> root) : root(std::move(root)) {}

ActionScript::ActionScript(String packageName, String className, std::unique_ptr<Statement> root)
    : packageName(std::move(packageName)), className(std::move(className)), root(std::move(root)) {}

ActionScript::~ActionScript() = default;

std::unique_ptr<ActionScript> ActionScript::clone() const {
  // Only the root is passed on, so the copy has empty package and class names; a missing root
  // becomes a new empty block.
  return std::make_unique<ActionScript>(root ? root->clone() : std::make_unique<Statement>(StatementKind::Block));
}

// A null root and a root block without children both count as holding no statements.
bool hasStatements(const ActionScript& script) { return script.root && script.root->hasChildren(); }

void appendStatements(ActionScript& into, std::unique_ptr<ActionScript> from) {
  if (!from || !from->root) return;
  // With no root to append to, `into` takes over the whole root of `from`.
  if (!into.root) {
    into.root = std::move(from->root);
    return;
  }
  Statement::moveSiblings(from->root->firstChild(), nullptr, into.root.get(), nullptr);
}

}  // namespace orvex
