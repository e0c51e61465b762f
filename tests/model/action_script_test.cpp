/*
 * Checks the script helpers: hasStatements reports whether a script's root holds any statement,
 * and appendStatements joins another script's statements to the end of a first script, in order
 * and under the first script's root. Appending an empty script or a null pointer leaves the first
 * script unchanged.
 */
#include "model/action_script.h"

#include <gtest/gtest.h>

#include "code/statement.h"

namespace orvex {
namespace {

// Builds a script whose root holds the given number of Break statements; zero leaves the root
// without children.
std::unique_ptr<ActionScript> scriptWith(int statements) {
  auto script = std::make_unique<ActionScript>();
  for (int i = 0; i < statements; ++i) script->root->appendChild(std::make_unique<Statement>(StatementKind::Break));
  return script;
}

TEST(ActionScript, StatementsOfScriptsAreJoinedInOrder) {
  auto first = scriptWith(1);
  EXPECT_TRUE(hasStatements(*first));
  EXPECT_FALSE(hasStatements(*scriptWith(0)));
  Statement* marker = first->root->firstChild();
  appendStatements(*first, scriptWith(2));
  appendStatements(*first, scriptWith(0));
  appendStatements(*first, nullptr);
  int count = 0;
  for (Statement* s = first->root->firstChild(); s; s = s->next()) ++count;
  EXPECT_EQ(count, 3);
  // The first statement stays first because appended statements go after it, giving 1 + 2 + 0 = 3
  // in all.
  EXPECT_EQ(first->root->firstChild(), marker);
  EXPECT_EQ(first->root->lastChild()->parent(), first->root.get());
}

}  // namespace
}  // namespace orvex
