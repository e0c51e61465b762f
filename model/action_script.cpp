#include "model/action_script.h"

#include "code/statement.h"

namespace orvex {

ActionScript::ActionScript() : root(std::make_unique<Statement>(StatementKind::Block)) {}

ActionScript::ActionScript(std::unique_ptr<Statement> root) : root(std::move(root)) {}

ActionScript::ActionScript(String packageName, String className, std::unique_ptr<Statement> root)
    : packageName(std::move(packageName)), className(std::move(className)), root(std::move(root)) {}

ActionScript::~ActionScript() = default;

std::unique_ptr<ActionScript> ActionScript::clone() const {
  return std::make_unique<ActionScript>(root ? root->clone() : std::make_unique<Statement>(StatementKind::Block));
}

}  // namespace orvex
