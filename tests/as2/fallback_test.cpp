// Byte code that cannot be decompiled, or that no compiler writes: a
// script never fails as a whole, keeps what decompiled and lists the rest;
// odd branches give defined results; deep nesting and long scripts stay
// within bounds.
#include <gtest/gtest.h>

#include <string>

#include "tests/as2/action_writer.h"

namespace orvex::test {
namespace {

using C = as2::ActionCode;

TEST(Fallback, WhatCannotBeEvaluatedIsListed) {
  // CallFunction with an argument count that is no constant.
  Actions a;
  a.push({str("x")}).op(C::Trace).push({str("n")}).op(C::GetVariable).push({str("f")}).op(C::CallFunction);
  a.push({num(1)}).op(C::Trace);
  const Decompiled d = decompile(a.bytes());
  EXPECT_FALSE(d.complete);
  EXPECT_EQ(d.problem,
            "decompiling stopped at offset 0x0014 (CallFunction): the count of CallFunction is not a constant");
  EXPECT_EQ(d.source,
            "trace(\"x\");\n"
            "//  decompiling stopped at offset 0x0014 (CallFunction): the count of CallFunction is not a constant;"
            " the actions from there on:\n"
            "//  0x0014 CallFunction\n"
            "//  0x0015 Push 1\n"
            "//  0x001D Trace");
}

TEST(Fallback, WhatCannotBeReadIsListedAsBytes) {
  // 0x02 is no action, and codes below 0x80 carry no length.
  Actions a;
  a.op(C::Play).op(static_cast<C>(0x02)).push({str("\n")});
  const Decompiled d = decompile(a.bytes());
  EXPECT_FALSE(d.complete);
  EXPECT_EQ(d.problem, "decompiling stopped at offset 0x0001: unknown action 0x02");
  EXPECT_EQ(d.source,
            "play();\n"
            "//  decompiling stopped at offset 0x0001: unknown action 0x02; the actions from there on:\n"
            "//  0x0001 bytes 02 96 03 00 00 0A 00");
}

TEST(Fallback, FailuresInsideBlocksKeepTheBlocks) {
  Actions body;
  body.op(C::Play).push({str("f")}).op(C::GetVariable).op(C::InitArray).op(C::Trace);
  Actions a;
  a.function("f", {}, body).op(C::Stop);
  const Decompiled d = decompile(a.bytes());
  EXPECT_FALSE(d.complete);
  EXPECT_EQ(d.source.substr(0, d.source.find("\n//")), "function f() {\n  play();\n}");
  EXPECT_NE(d.source.find("//  0x0011 InitArray\n//  0x0012 Trace\n//  0x0013 Stop"), std::string::npos) << d.source;
}

TEST(Fallback, UnknownActionsWithALengthStayInPlace) {
  Actions a;
  a.op(C::Play).action(0xA5, {1, 2}).op(C::Stop);
  const Decompiled d = decompile(a.bytes());
  EXPECT_TRUE(d.complete);
  EXPECT_EQ(d.source, "play();\n//  unknown action 0xA5: 01 02\nstop();");
}

TEST(Fallback, OddBranchesHaveDefinedResults) {
  struct Case {
    const char* name;
    Actions actions;
    const char* expected;
  };
  const Case cases[] = {
      // Into the middle of the Push: evaluation goes on at the next action.
      {"jump into a payload", Actions().jumpBy(2).push({str("skipped")}).op(C::Trace), "trace(undefined);"},
      {"jump to itself", Actions().jumpBy(-5), "for (;;) {\n}"},
      {"jump before the start", Actions().op(C::Play).jumpBy(-100), "for (;;) {\n  play();\n}"},
      {"if to itself", Actions().push({boolean(true)}).ifBy(-5), "do  {\n} while(true);"},
      {"jump past the end", Actions().jumpBy(1000).op(C::Play), "return;\nplay();"},
      {"code after the end", Actions().op(C::Play).end().op(C::Stop), "play();"},
      {"jump to the end action", Actions().push({boolean(true)}).with(Actions().jumpBy(1)).op(C::Play).end(),
       "with (true) {\n  return;\n}\nplay();"},
      // Out of a block to code after it: no statement says that.
      {"jump out of a block", Actions().push({boolean(true)}).with(Actions().jumpBy(1)).op(C::Play).op(C::Stop),
       "with (true) {\n  //  jump to 0x0010\n}\nplay();\nstop();"},
      {"jump over the end", Actions().jumpBy(1).end().op(C::Stop), "stop();"},
      {"If past the end of its block, on an empty stack", Actions().push({boolean(true)}).with(Actions().ifBy(100)).op(C::Stop),
       "with (true) {\n  if (!undefined) {\n  }\n  return;\n}\nstop();"},
  };
  for (const Case& c : cases) {
    const Decompiled d = decompile(c.actions.bytes());
    EXPECT_TRUE(d.complete) << c.name;
    EXPECT_EQ(d.source, c.expected) << c.name;
  }
}

TEST(Fallback, ThousandsOfNestedBlocksAndFunctions) {
  constexpr int kDepth = 3000;
  // if (c) { if (c) { ... trace(1); } }
  Actions ifs;
  ifs.push({num(1)}).op(C::Trace);
  for (int i = 0; i < kDepth; ++i) {
    Actions outer;
    outer.push({str("c")}).op(C::GetVariable).op(C::Not).ifBy(static_cast<int16_t>(ifs.size())).append(ifs);
    ifs = std::move(outer);
    if (ifs.size() > 30000) break;  // branch offsets are 16 bits
  }
  Decompiled d = decompile(ifs.bytes());
  EXPECT_TRUE(d.complete);
  EXPECT_NE(d.source.find("trace(1);"), std::string::npos);

  // function f() { function f() { ... play(); } }
  Actions functions;
  functions.op(C::Play);
  for (int i = 0; i < kDepth; ++i) {
    Actions outer;
    outer.function("f", {}, functions);
    functions = std::move(outer);
  }
  d = decompile(functions.bytes());
  EXPECT_TRUE(d.complete);
  EXPECT_NE(d.source.find("play();"), std::string::npos);
}

TEST(Fallback, WorkHasABound) {
  // c ? 0 : (c ? 1 : (... play() ...)): each level tries its other branch as
  // a conditional expression, which tries the next level, and the innermost
  // does not fit, so every try is dropped and evaluated again: without a
  // bound, 2^40 rounds. The script ends, listed from where the work ran out.
  Actions level;
  level.op(C::Play);
  for (int i = 0; i < 40; ++i) {
    Actions outer;
    outer.push({str("c")}).op(C::GetVariable).ifBy(13).push({num(i)}).jumpBy(static_cast<int16_t>(level.size()));
    outer.append(level);
    level = std::move(outer);
  }
  const Decompiled d = decompile(level.bytes());
  EXPECT_FALSE(d.complete);
  EXPECT_NE(d.problem.find("too complex"), std::string::npos) << d.problem;
}

}  // namespace
}  // namespace orvex::test
