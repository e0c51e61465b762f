// A piece of decompiled script: a frame, button or clip script (no names),
// or a class or package source file (both names set).
#pragma once

#include <memory>

#include "base/string.h"

namespace orvex {

class Statement;

class ActionScript {
 public:
  // An empty script: a new empty root block.
  ActionScript();
  explicit ActionScript(std::unique_ptr<Statement> root);
  ActionScript(String packageName, String className, std::unique_ptr<Statement> root);
  virtual ~ActionScript();
  ActionScript(const ActionScript&) = delete;
  ActionScript& operator=(const ActionScript&) = delete;

  // A new script whose root is a deep copy of this one's; names are not copied.
  std::unique_ptr<ActionScript> clone() const;

  String packageName;
  String className;
  std::unique_ptr<Statement> root;
};

// Whether `script` holds at least one statement.
bool hasStatements(const ActionScript& script);
// Appends the statements of `from` to those of `into`; `from` is consumed.
void appendStatements(ActionScript& into, std::unique_ptr<ActionScript> from);

}  // namespace orvex
