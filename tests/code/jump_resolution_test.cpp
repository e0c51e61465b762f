// The jump pseudo-statements that evaluation leaves, resolved under each
// rule the decompilers can set.
#include "code/jump_resolution.h"

#include <gtest/gtest.h>

#include "code/pseudo_calls.h"
#include "tests/code/tree_builders.h"

namespace orvex {
namespace {

using test::id;
using test::num;
using test::src;

// `s` with the code range [begin, end).
StatementPtr at(int32_t begin, int32_t end, StatementPtr s) {
  // Code ranges are half-open: [begin, end).
  s->begin = begin;
  s->end = end;
  return s;
}
// The fold expression appends the children in argument order before the parent's range is set.
template <typename... S>
StatementPtr at(int32_t begin, int32_t end, StatementPtr parent, S... children) {
  (parent->appendChild(std::move(children)), ...);
  return at(begin, end, std::move(parent));
}
StatementPtr call(int32_t position, std::u16string_view name) {
  // A call statement takes one code unit, [position, position + 1), as does a jump below.
  return at(position, position + 1, makeCallStmt(String(name)));
}
StatementPtr jump(int32_t position, int32_t target) { return at(position, position + 1, makeJump(target)); }

// The fallback for jumps that no rule resolves: it becomes a comment naming the target, printed as
// "//  jump N".
StatementPtr leftover(const Statement& j) { return makeComment(String::format(u"jump %d", jumpTarget(j))); }

// Resolves every jump below `root` (in [0, 10)) and prints the result.
std::string resolved(StatementPtr root, const JumpRules& rules) {
  // The root covers [0, 10), so a target of 10 is the end of the code.
  root->begin = 0;
  root->end = 10;
  // resolveJump may replace the jump and returns where to go on. Other statements advance in tree
  // order, bounded by the root.
  for (Statement* s = root->firstChild(); s;)
    s = isJump(*s) ? resolveJump(*s, *root, rules) : s->nextInOrder(root.get());
  return src(*root);
}

TEST(JumpResolution, LoopExitsAndElseParts) {
  // Only the fallback is set; every optional rule is off.
  const JumpRules plain{.unresolved = leftover};
  // while (c) { f(); if (a) jump; g(); }: past the loop a break, past its
  // last statement a continue.
  auto loop = [](int32_t target) {
    // The loop spans [0, 6) and g spans [4, 5). Target 6 is the loop's end, giving a break. Target
    // 5 lies after its last statement but still inside the loop, giving a continue.
    return test::block(at(0, 6, makeWhile(id(u"c")), call(1, u"f"),
                          at(2, 4, makeIf(id(u"a")), jump(3, target)), call(4, u"g")));
  };
  EXPECT_EQ(resolved(loop(6), plain),
            "while (c) {\r\n\tf();\r\n\tif (a) {\r\n\t\tbreak;\r\n\t}\r\n\tg();\r\n}");
  EXPECT_EQ(resolved(loop(5), plain),
            "while (c) {\r\n\tf();\r\n\tif (a) {\r\n\t\tcontinue;\r\n\t}\r\n\tg();\r\n}");
  // if (a) { f(); jump } g(); h(); with the jump landing after g: else.
  auto skip = test::block(at(0, 3, makeIf(id(u"a")), call(1, u"f"), jump(2, 4)), call(3, u"g"), call(4, u"h"));
  // The jump at 2 lands at 4, just past g at [3, 4), so g becomes the else part and h stays after
  // the if.
  EXPECT_EQ(resolved(std::move(skip), plain), "if (a) {\r\n\tf();\r\n} else {\r\n\tg();\r\n}\r\nh();");
  // Anywhere else the language's statement stands for it.
  EXPECT_EQ(resolved(test::block(call(0, u"f"), jump(1, 3), call(2, u"g"), call(3, u"h")), plain),
            "f();\r\n//  jump 3\r\ng();\r\nh();");
}

TEST(JumpResolution, EachRuleChangesItsCase) {
  // Each case prints the same tree twice, once under the plain rules and once under its own rule.
  struct Case {
    const char* what;
    // A factory, because resolved consumes its tree and each run needs a fresh one.
    StatementPtr (*tree)();
    JumpRules rules;
    std::string without;  // printed under the plain rules
    std::string with;     // printed under `rules`
  };
  const Case cases[] = {
      {"a for loop's last statement becomes its step unless only assignments may",
       [] {
         // A for loop without init or step. The jump lands on g at 4, the last statement. Plain
         // rules take the call as the step; under stepIsAssignment the call stays in the body.
         return test::block(at(0, 6, makeFor(id(u"c"), nullptr, nullptr), at(1, 3, makeIf(id(u"a")), jump(2, 4)),
                               call(4, u"g")));
       },
       {.stepIsAssignment = true, .unresolved = leftover},
       "for (; c; g()) {\r\n\tif (a) {\r\n\t\tcontinue;\r\n\t}\r\n}",
       "for (; c;) {\r\n\tif (a) {\r\n\t}\r\n\tg();\r\n}"},
      {"a jump past its switch is a break",
       [] {
         // The switch spans [0, 8) and the jump targets 8, its end. Only breaksOutOfSwitch turns
         // it into a break.
         return test::block(at(0, 8, makeSwitch(id(u"x")), at(1, 4, makeCase(num(1)), call(2, u"f"), jump(3, 8))));
       },
       {.breaksOutOfSwitch = true, .unresolved = leftover},
       "switch (x) {\r\n\tcase 1:\r\n\t\tf();\r\n\t\t//  jump 8\r\n}",
       "switch (x) {\r\n\tcase 1:\r\n\t\tf();\r\n\t\tbreak;\r\n}"},
      {"a jump after a break still leaves the loop",
       [] {
         // The jump at 2 follows a break in the same if and targets 5, past g. Only exitAfterExit
         // still resolves it, as a continue.
         return test::block(at(0, 6, makeWhile(id(u"c")),
                               at(1, 4, makeIf(id(u"a")), at(1, 2, makeBreak()), jump(2, 5), call(3, u"f")),
                               call(4, u"g")));
       },
       {.exitAfterExit = true, .unresolved = leftover},
       "while (c) {\r\n\tif (a) {\r\n\t\tbreak;\r\n\t\t//  jump 5\r\n\t\tf();\r\n\t}\r\n\tg();\r\n}",
       "while (c) {\r\n\tif (a) {\r\n\t\tbreak;\r\n\t\tcontinue;\r\n\t\tf();\r\n\t}\r\n\tg();\r\n}"},
      {"a continue that skips the rest of the loop body makes it an else-part",
       [] {
         // The loop spans [0, 7) and the jump targets 5, past g at [3, 4). Plain rules make a
         // continue; elseOverContinue moves g into an else part.
         return test::block(
             at(0, 7, makeWhile(id(u"c")), at(1, 3, makeIf(id(u"a")), call(1, u"f"), jump(2, 5)), call(3, u"g")));
       },
       {.elseOverContinue = true, .unresolved = leftover},
       "while (c) {\r\n\tif (a) {\r\n\t\tf();\r\n\t\tcontinue;\r\n\t}\r\n\tg();\r\n}",
       "while (c) {\r\n\tif (a) {\r\n\t\tf();\r\n\t} else {\r\n\t\tg();\r\n\t}\r\n}"},
      {"the end of the code is a return",
       [] { return test::block(at(0, 3, makeIf(id(u"a")), jump(1, 10)), call(3, u"g")); },
       {.returnsPastEnd = true, .unresolved = leftover},
       "if (a) {\r\n} else {\r\n\tg();\r\n}",
       "if (a) {\r\n\treturn;\r\n}\r\ng();"},
  };
  const JumpRules plain{.unresolved = leftover};
  for (const Case& c : cases) {
    // The case description is attached to each failure so the failing row can be identified.
    EXPECT_EQ(resolved(c.tree(), plain), c.without) << c.what;
    EXPECT_EQ(resolved(c.tree(), c.rules), c.with) << c.what;
  }
}

}  // namespace
}  // namespace orvex
