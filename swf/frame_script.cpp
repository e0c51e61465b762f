/*
 * Merges frame scripts by moving statement nodes from one ActionScript tree into another.
 */
#include "swf/frame_script.h"

#include "code/statement.h"

namespace orvex {

bool hasStatements(const ActionScript& script) { return script.root && script.root->hasChildren(); }

void appendStatements(ActionScript& into, std::unique_ptr<ActionScript> from) {
  if (!from || !from->root) return;
  // When `into` has no tree yet, it simply takes over the whole tree of `from`.
  if (!into.root) {
    into.root = std::move(from->root);
    return;
  }
  Statement::moveSiblings(from->root->firstChild(), nullptr, into.root.get(), nullptr);
}

}  // namespace orvex
