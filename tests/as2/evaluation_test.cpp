// Action sequences and the source each must print: evaluation of every
// action family, then the passes that fold temporaries and tidy statements.
#include <gtest/gtest.h>

#include "tests/as2/action_writer.h"

namespace orvex::test {
namespace {

using C = as2::ActionCode;

struct Case {
  const char* name;
  Actions actions;
  const char* expected;
};

// EXPECT rather than ASSERT, so each case is checked even after one fails; the case's name goes
// with the failure.
void expectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(sourceOf(c.actions), c.expected) << c.name;
}

// Returns a fresh sequence, so a case can chain more actions onto it or append it after earlier
// pushes, as "b = a + 1" does when it pushes the name b before reading a.
Actions getVariable(std::string_view name) { return Actions().push({str(name)}).op(C::GetVariable); }

TEST(Evaluation, VariablesMembersAndProperties) {
  // "read before a change is kept": x is on the stack when x is set to 1, so printing trace(x)
  // would show the new value; the old one is saved in __u1 first. The constant pool case pushes
  // cst(5), which lies past the one-entry pool, last; the first Trace prints it as "". StackSwap
  // leaves 1 on top, so Subtract gives 2 - 1. Property index 0 of an empty target is _x of the
  // clip itself, and 22 is past the table, so it stays a number.
  expectAll({
      {"assignment", Actions().push({str("b")}).append(getVariable("a")).push({num(1)}).op(C::Add2).op(C::SetVariable),
       "b = a + 1;"},
      {"member chain", getVariable("a").push({str("b")}).op(C::GetMember).push({str("c")}).op(C::GetMember).op(C::Trace),
       "trace(a.b.c);"},
      {"member of a computed object",
       getVariable("a").push({str("b")}).op(C::GetMember).push({num(0)}).op(C::GetMember).op(C::Trace),
       "trace(a.b[0]);"},
      {"member that is no name", getVariable("x").push({str("1c")}).op(C::GetMember).op(C::Trace), "trace(x[\"1c\"]);"},
      {"member of a string", Actions().push({str("a b"), str("length")}).op(C::GetMember).op(C::Trace),
       "trace(\"a b\".length);"},
      {"variable that is no name", Actions().push({str("/:x")}).op(C::GetVariable).op(C::Trace), "trace(eval(\"/:x\"));"},
      {"reserved word as a variable", Actions().push({str("if"), num(1)}).op(C::SetVariable), "set(\"if\", 1);"},
      {"set member", getVariable("o").push({str("p"), num(2)}).op(C::SetMember), "o.p = 2;"},
      {"var with value", Actions().push({str("v"), num(3)}).op(C::DefineLocal), "var v = 3;"},
      {"var alone", Actions().push({str("v")}).op(C::DefineLocal2), "var v;"},
      {"property of the clip itself", Actions().push({str(""), num(0)}).op(C::GetProperty).op(C::Trace), "trace(_x);"},
      {"property of a clip", Actions().push({str("mc"), num(1)}).op(C::GetProperty).op(C::Trace),
       "trace(getProperty(\"mc\", _y));"},
      {"property index out of the table", Actions().push({str(""), num(22)}).op(C::GetProperty).op(C::Trace),
       "trace(getProperty(\"\", 22));"},
      {"set property", Actions().push({str("mc"), num(6), num(50)}).op(C::SetProperty),
       "setProperty(\"mc\", _alpha, 50);"},
      {"read before a change is kept",
       getVariable("x").push({str("x"), num(1)}).op(C::SetVariable).op(C::Trace),
       "var __u1 = x;\nx = 1;\ntrace(__u1);"},
      {"constant pool", Actions().constantPool({"hello"}).push({cst(0), cst(5)}).op(C::Trace).op(C::Trace),
       "trace(\"\");\ntrace(\"hello\");"},
      {"double stored high half first", Actions().action(0x96, {6, 0x00, 0x00, 0xF0, 0x3F, 0, 0, 0, 0}).op(C::Trace),
       "trace(1);"},
      {"stack underflow", Actions().op(C::Trace), "trace(undefined);"},
      {"stack swap", Actions().push({num(1), num(2)}).op(C::StackSwap).op(C::Subtract).op(C::Trace), "trace(2 - 1);"},
  });
}

TEST(Evaluation, OperatorsAndBuiltIns) {
  // !(a < 1) folds to a >= 1. 0 - a prints as -a. An xor with 4294967295, which has all 32 bits
  // set, prints as ~a. InitArray pops its count, 3, and then the elements 1, 2, 3 in that order,
  // so they are pushed in reverse. InitObject pairs keep the order they were pushed in.
  expectAll({
      {"not", getVariable("a").op(C::Not).op(C::Trace), "trace(!a);"},
      {"not of a comparison", getVariable("a").push({num(1)}).op(C::Less2).op(C::Not).op(C::Trace), "trace(a >= 1);"},
      {"precedence", getVariable("a").push({num(1)}).op(C::Add2).push({num(2)}).op(C::Multiply).op(C::Trace),
       "trace((a + 1) * 2);"},
      {"negation of 0 - x", Actions().push({num(0)}).append(getVariable("a")).op(C::Subtract).op(C::Trace),
       "trace(-a);"},
      {"bit not", getVariable("a").push({dbl(4294967295.0)}).op(C::BitXor).op(C::Trace), "trace(~a);"},
      {"typeof", getVariable("a").op(C::TypeOf).op(C::Trace), "trace(typeof a);"},
      {"instanceof", getVariable("a").append(getVariable("B")).op(C::InstanceOf).op(C::Trace), "trace(a instanceof B);"},
      {"conversion", getVariable("a").op(C::ToNumber).op(C::Trace), "trace(Number(a));"},
      {"string functions", Actions().push({str("abc"), num(1), num(2)}).op(C::StringExtract).op(C::Trace),
       "trace(substring(\"abc\", 1, 2));"},
      {"timer", Actions().op(C::GetTime).op(C::Trace), "trace(getTimer());"},
      {"array", Actions().push({num(3), num(2), num(1), num(3)}).op(C::InitArray).op(C::Trace), "trace([1, 2, 3]);"},
      {"object in written order", Actions().push({str("a"), num(1), str("b"), num(2), num(2)}).op(C::InitObject).op(C::Trace),
       "trace({a: 1, b: 2});"},
  });
}

TEST(Evaluation, CallsAndTheOrderOfSideEffects) {
  // CallFunction pops the name, then the argument count, then the arguments: 2, 1, 2, "f" gives
  // f(1, 2). A following Pop makes the call a statement. A duplicated result cannot be printed
  // twice without calling f twice, so it goes into __u1. The value kept in register 0 is read
  // once, right after the assignment, so it folds into trace(x = f()).
  expectAll({
      {"call statement", Actions().push({num(0), str("f")}).op(C::CallFunction).op(C::Pop), "f();"},
      {"call as a value", Actions().push({num(2), num(1), num(2), str("f")}).op(C::CallFunction).op(C::Trace),
       "trace(f(1, 2));"},
      {"method", Actions().push({num(1), num(1)}).append(getVariable("o")).push({str("m")}).op(C::CallMethod).op(C::Pop),
       "o.m(1);"},
      {"new", Actions().push({num(0), str("Date")}).op(C::NewObject).op(C::Trace), "trace(new Date());"},
      {"delete", getVariable("o").push({str("p")}).op(C::Delete).op(C::Pop), "delete o.p;"},
      {"result used twice",
       Actions().push({num(0), str("f")}).op(C::CallFunction).op(C::PushDuplicate).op(C::Trace).op(C::Trace),
       "var __u1 = f();\ntrace(__u1);\ntrace(__u1);"},
      {"assignment as a value (scratch register)",
       Actions().push({str("x"), num(0), str("f")}).op(C::CallFunction).storeRegister(0).op(C::SetVariable)
           .push({reg(0)}).op(C::Trace),
       "trace(x = f());"},
  });
}

TEST(Evaluation, MovieFunctions) {
  // A frame index is printed one higher: gotoFrame(4) then Play merges into gotoAndPlay(5). The
  // bias carried in the goto action shows up as an addition, f + 2. A depth of 16385 prints as 1,
  // and d + 16384 prints as d, so 16384 is taken off each depth. startDrag pops the target, the
  // lock flag, the constrain flag and then the rectangle. setTarget("") closes the tellTarget
  // block. ifFrameLoaded covers just one action here, so stop() falls outside the block. The
  // skipping variant, whose covered action jumps over a second jump into the body, prints as the
  // same block.
  expectAll({
      {"gotoAndPlay from gotoAndStop and play", Actions().gotoFrame(4).op(C::Play), "gotoAndPlay(5);"},
      {"goto with a scene bias", getVariable("f").action(0x9F, {0x03, 2, 0}), "gotoAndPlay(f + 2);"},
      {"getURL", Actions().getURL("http://a", "_blank"), "getURL(\"http://a\", \"_blank\");"},
      {"fscommand", Actions().getURL("FSCommand:quit", ""), "fscommand(\"quit\");"},
      {"loadMovie with GET", Actions().push({str("a.swf"), str("mc")}).action(0x9A, {0x41}),
       "loadMovie(\"a.swf\", \"mc\", \"GET\");"},
      {"duplicateMovieClip", Actions().push({str("a"), str("b"), num(16385)}).op(C::CloneSprite),
       "duplicateMovieClip(\"a\", \"b\", 1);"},
      {"duplicateMovieClip at a computed depth",
       Actions().push({str("a"), str("b")}).append(getVariable("d")).push({num(16384)}).op(C::Add2).op(C::CloneSprite),
       "duplicateMovieClip(\"a\", \"b\", d);"},
      {"startDrag with a rectangle",
       Actions().push({num(1), num(2), num(3), num(4), boolean(true), boolean(false), str("mc")}).op(C::StartDrag),
       "startDrag(\"mc\", false, 1, 2, 3, 4);"},
      {"tellTarget", Actions().setTarget("mc").op(C::Play).setTarget(""), "tellTarget (\"mc\") {\n  play();\n}"},
      {"ifFrameLoaded", Actions().action(0x8A, {9, 0, 1}).op(C::Play).op(C::Stop), "ifFrameLoaded (10) {\n  play();\n}\nstop();"},
      {"ifFrameLoaded skipping a jump to its end",
       Actions().action(0x8A, {9, 0, 1}).jumpBy(5).jumpBy(1).op(C::Play).op(C::Stop), "ifFrameLoaded (10) {\n  play();\n}\nstop();"},
      {"ifFrameLoaded of an expression", getVariable("f").action(0x8D, {1}).op(C::Play), "ifFrameLoaded (f) {\n  play();\n}"},
      {"compound assignment", Actions().push({str("x")}).append(getVariable("x")).push({num(5)}).op(C::Add2).op(C::SetVariable),
       "x += 5;"},
      {"increment", Actions().push({str("x")}).append(getVariable("x")).op(C::Increment).op(C::SetVariable), "x++;"},
  });
}

TEST(Evaluation, FunctionsAndRegisters) {
  // DefineFunction2 with flags 0x0005 puts this in register 1 and
  // arguments in register 2; the parameter lives in register 3.
  Actions body;
  // Registers 1 and 2 are the preloads the flags name and register 3 holds parameter a, so the
  // three traces print this, arguments and a.
  body.push({reg(1)}).op(C::Trace).push({reg(2)}).op(C::Trace).push({reg(3)}).op(C::Trace);
  // Register 4 is neither a preload nor a parameter, so it is printed as a local, var __u1.
  body.push({num(5)}).storeRegister(4).op(C::Pop).push({reg(4)}).op(C::Trace);
  // A function with an empty name is a literal used as a value, here assigned to g. Register 1
  // outside any function is scratch, so its stored 5 folds straight into trace(5).
  expectAll({
      {"preloads, parameters and locals", Actions().function2("f", 0x0005, {{"a", 3}}, body),
       "function f(a) {\n  trace(this);\n  trace(arguments);\n  trace(a);\n  var __u1 = 5;\n  trace(__u1);\n}"},
      {"function literal", Actions().push({str("g")}).function("", {"x"}, Actions().push({str("x")}).op(C::GetVariable)
                                                                            .op(C::Return))
                               .op(C::SetVariable),
       "g = function (x) {\n  return x;\n};"},
      {"empty body", Actions().function("h", {}, Actions()).op(C::Stop), "function h() {\n}\nstop();"},
      {"a register outside functions is scratch", Actions().push({num(5)}).storeRegister(1).op(C::Pop).push({reg(1)}).op(C::Trace),
       "trace(5);"},
  });
}

}  // namespace
}  // namespace orvex::test
