// Branches as the compilers write them, and the statements they must come
// back as.
#include <gtest/gtest.h>

#include "tests/as2/action_writer.h"

namespace orvex::test {
namespace {

using C = as2::ActionCode;

Actions& trace(Actions& a, std::string_view text) { return a.push({str(text)}).op(C::Trace); }
Actions& variable(Actions& a, std::string_view name) { return a.push({str(name)}).op(C::GetVariable); }
Actions traceOf(std::string_view text) {
  Actions a;
  return trace(a, text);
}

// if (!condition) skip `body`: the compiled form of if (condition) { body }.
Actions& ifThen(Actions& a, std::string_view condition, const Actions& body) {
  variable(a, condition).op(C::Not);
  const auto skip = a.ifForward();
  return a.append(body).land(skip);
}

TEST(ControlFlow, IfElseAndElseIfChains) {
  Actions ifOnly;
  ifThen(ifOnly, "c", traceOf("a"));
  EXPECT_EQ(sourceOf(ifOnly), "if (c) {\n  trace(\"a\");\n}");

  // if (c) a else b
  Actions ifElse;
  variable(ifElse, "c").op(C::Not);
  auto toElse = ifElse.ifForward();
  trace(ifElse, "a");
  auto toEnd = ifElse.jumpForward();
  ifElse.land(toElse);
  trace(ifElse, "b").land(toEnd);
  EXPECT_EQ(sourceOf(ifElse), "if (c) {\n  trace(\"a\");\n} else {\n  trace(\"b\");\n}");

  // if (a) x else if (b) y else z
  Actions chain;
  variable(chain, "a").op(C::Not);
  auto second = chain.ifForward();
  trace(chain, "x");
  auto end1 = chain.jumpForward();
  chain.land(second);
  variable(chain, "b").op(C::Not);
  auto third = chain.ifForward();
  trace(chain, "y");
  auto end2 = chain.jumpForward();
  chain.land(third);
  trace(chain, "z").land(end1).land(end2);
  EXPECT_EQ(sourceOf(chain),
            "if (a) {\n  trace(\"x\");\n} else if (b) {\n  trace(\"y\");\n} else {\n  trace(\"z\");\n}");
}

TEST(ControlFlow, ShortCircuitAndConditionalExpressions) {
  // a || b: the duplicate decides; the right side replaces it when false.
  Actions orExpression;
  variable(orExpression, "a").op(C::PushDuplicate);
  auto skip = orExpression.ifForward();
  variable(orExpression.op(C::Pop), "b").land(skip).op(C::Trace);
  EXPECT_EQ(sourceOf(orExpression), "trace(a || b);");

  Actions andExpression;
  variable(andExpression, "a").op(C::PushDuplicate).op(C::Not);
  skip = andExpression.ifForward();
  variable(andExpression.op(C::Pop), "b").land(skip).op(C::Trace);
  EXPECT_EQ(sourceOf(andExpression), "trace(a && b);");

  // c ? "p" : "q"
  Actions conditional;
  variable(conditional, "c");
  auto whenTrue = conditional.ifForward();
  conditional.push({str("q")});
  auto end = conditional.jumpForward();
  conditional.land(whenTrue).push({str("p")}).land(end).op(C::Trace);
  EXPECT_EQ(sourceOf(conditional), "trace(c ? \"p\" : \"q\");");
}

TEST(ControlFlow, Loops) {
  // while (i < 10) { trace(i); }
  Actions whileLoop;
  const size_t head = whileLoop.here();
  variable(whileLoop, "i").push({num(10)}).op(C::Less2).op(C::Not);
  auto exit = whileLoop.ifForward();
  variable(whileLoop, "i").op(C::Trace).jumpBack(head).land(exit);
  EXPECT_EQ(sourceOf(whileLoop), "while (i < 10) {\n  trace(i);\n}");

  // i = 0; while (i < 10) { trace(i); i = i + 1; } is a for loop.
  Actions forLoop;
  forLoop.push({str("i"), num(0)}).op(C::SetVariable);
  const size_t forHead = forLoop.here();
  variable(forLoop, "i").push({num(10)}).op(C::Less2).op(C::Not);
  exit = forLoop.ifForward();
  variable(forLoop, "i").op(C::Trace);
  variable(forLoop.push({str("i")}), "i").op(C::Increment).op(C::SetVariable).jumpBack(forHead).land(exit);
  EXPECT_EQ(sourceOf(forLoop), "for (i = 0; i < 10; i++) {\n  trace(i);\n}");

  // The same for loop compiled with its step before its test: i = 0; jump
  // to the test; the step; the test; the body; jump back to the step.
  Actions stepFirst;
  stepFirst.push({str("i"), num(0)}).op(C::SetVariable);
  auto toTest = stepFirst.jumpForward();
  const size_t step = stepFirst.here();
  variable(stepFirst.push({str("i")}).op(C::PushDuplicate).op(C::Pop), "i").op(C::Increment).op(C::SetVariable);
  stepFirst.land(toTest);
  variable(stepFirst, "i").push({num(3)}).op(C::Less2).op(C::Not);
  exit = stepFirst.ifForward();
  variable(stepFirst, "i").op(C::Trace).jumpBack(step).land(exit);
  EXPECT_EQ(sourceOf(stepFirst), "for (i = 0; i < 3; i++) {\n  trace(i);\n}");

  // do { trace(i); } while (i < 10);
  Actions doWhile;
  const size_t start = doWhile.here();
  variable(doWhile, "i").op(C::Trace);
  variable(doWhile, "i").push({num(10)}).op(C::Less2).ifBack(start);
  EXPECT_EQ(sourceOf(doWhile), "do  {\n  trace(i);\n} while(i < 10);");

  // A jump back to the start with no test: an endless loop.
  Actions endless;
  trace(endless, "x").jumpBack(0);
  EXPECT_EQ(sourceOf(endless), "for (;;) {\n  trace(\"x\");\n}");

  // while (true) { if (done) break; step(); }
  Actions withBreak;
  const size_t top = withBreak.here();
  variable(withBreak, "done").op(C::Not);
  auto skip = withBreak.ifForward();
  auto breakJump = withBreak.jumpForward();
  withBreak.land(skip).push({num(0), str("step")}).op(C::CallFunction).op(C::Pop).jumpBack(top).land(breakJump);
  EXPECT_EQ(sourceOf(withBreak), "for (;;) {\n  if (done) {\n    break;\n  }\n  step();\n}");
}

TEST(ControlFlow, ForIn) {
  // for (k in o) trace(k): the names come off the stack until null.
  Actions loop;
  variable(loop, "o").op(C::Enumerator2);
  const size_t head = loop.here();
  loop.storeRegister(0).push({null()}).op(C::Equals2);
  auto exit = loop.ifForward();
  loop.push({str("k"), reg(0)}).op(C::SetVariable);
  variable(loop, "k").op(C::Trace).jumpBack(head).land(exit);
  EXPECT_EQ(sourceOf(loop), "for (k in o) {\n  trace(k);\n}");

  // With the name in a register of its own (a function's local).
  Actions local;
  variable(local, "o").op(C::Enumerator2);
  const size_t localHead = local.here();
  local.storeRegister(0).push({null()}).op(C::Equals2);
  auto localExit = local.ifForward();
  local.push({reg(0)}).storeRegister(2).op(C::Pop).push({reg(2)}).op(C::Trace).jumpBack(localHead).land(localExit);
  Actions function;
  function.function2("f", 0, {}, local);
  EXPECT_EQ(sourceOf(function), "function f() {\n  for (var __u1 in o) {\n    trace(__u1);\n  }\n}");
}

TEST(ControlFlow, SwitchWithBreaksAndDefault) {
  Actions a;
  variable(a, "x").storeRegister(0).push({num(1)}).op(C::StrictEquals);
  auto one = a.ifForward();
  a.push({reg(0), num(2)}).op(C::StrictEquals);
  auto two = a.ifForward();
  auto other = a.jumpForward();
  a.land(one);
  trace(a, "one");
  auto break1 = a.jumpForward();
  a.land(two);
  trace(a, "two");
  auto break2 = a.jumpForward();
  a.land(other);
  trace(a, "other").land(break1).land(break2);
  EXPECT_EQ(sourceOf(a),
            "switch (x) {\n  case 1:\n    trace(\"one\");\n    break;\n  case 2:\n    trace(\"two\");\n    break;\n"
            "  default:\n    trace(\"other\");\n}");
}

TEST(ControlFlow, TryCatchFinallyAndWith) {
  Actions tryBody, catchBody, finallyBody;
  trace(tryBody, "t");
  variable(catchBody, "e").op(C::Trace);
  trace(finallyBody, "f");
  Actions all;
  all.tryCatch(tryBody, "e", &catchBody, &finallyBody);
  EXPECT_EQ(sourceOf(all), "try {\n  trace(\"t\");\n} catch (e) {\n  trace(e);\n} finally {\n  trace(\"f\");\n}");

  Actions withBlock;
  Actions body;
  variable(body, "x").op(C::Trace);
  variable(withBlock, "o").with(body);
  EXPECT_EQ(sourceOf(withBlock), "with (o) {\n  trace(x);\n}");
}

TEST(ControlFlow, JumpsOutOfTheScript) {
  // A jump to the end outside any loop returns.
  Actions early;
  variable(early, "c").op(C::Not);
  auto skip = early.ifForward();
  auto leave = early.jumpForward();
  early.land(skip);
  trace(early, "x").land(leave);
  EXPECT_EQ(sourceOf(early), "if (c) {\n  return;\n}\ntrace(\"x\");");
}

}  // namespace
}  // namespace orvex::test
