// Byte code that no compiler writes: undecodable instructions, branches
// anywhere, unbalanced stacks, odd exception ranges, and shapes that would
// make a naive evaluation run forever or grow without bound. Every body
// gets defined output: its source, or a listing of its instructions with a
// warning.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "as3/opcode_table.h"
#include "tests/as3/method_text.h"

namespace orvex {
namespace {

using test::AbcBuilder;
using test::bodyText;

// Decoding stops at the first undecodable byte. nop sits at offset 0 and pushstring takes offsets
// 1 and 2, so opcode 0x00 is at offset 3 and the three bytes from there on are counted as not
// decoded. The listing keeps the string's escape, and the warning repeats the reason.
TEST(HostileCode, UndecodableInstructionsKeepAListingAndWarn) {
  std::vector<std::string> warnings;
  EXPECT_EQ(bodyText("nop; pushstring \"a\\nb\"; .bytes 00 01 02", &warnings),
            "//  method 0 could not be decompiled: its instruction at offset 3 (opcode 0x00) could not be decoded. "
            "Its instructions:\n"
            "//  0  nop\n"
            "//  1  pushstring \"a\\nb\"\n"
            "//  3  unknown opcode 0x00; the last 3 bytes are not decoded");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "ABC block: method 0 could not be decompiled (its instruction at offset 3 (opcode 0x00) could not be "
            "decoded); its instructions are kept as a comment");

  warnings.clear();
  // 0x1B at offset 1 is listed as lookupswitch, but its operands run past the end. The whole rest
  // of the body, eight bytes, is therefore reported as not decoded.
  EXPECT_EQ(bodyText("getlocal_1; .bytes 1B 00 00 00 FF FF FF 03", &warnings),
            "//  method 0 could not be decompiled: its instruction at offset 1 (opcode 0x1B) could not be decoded. "
            "Its instructions:\n"
            "//  0  getlocal_1\n"
            "//  1  lookupswitch, its operands cut short; the last 8 bytes are not decoded");
  EXPECT_EQ(warnings.size(), 1u);
}

TEST(HostileCode, AFunctionLiteralThatFailsKeepsItsListingInsideTheMethod) {
  AbcBuilder b;
  const uint32_t broken = b.methodWithCode(".bytes 00");
  const uint32_t outer = b.methodWithCode("newfunction " + std::to_string(broken) + "; returnvalue", {}, {});
  std::vector<std::string> warnings;
  EXPECT_EQ(test::bodyText(b, outer, &warnings),
            "return function () {\n"
            "\t//  method 0 could not be decompiled: its instruction at offset 0 (opcode 0x00) could not be decoded. "
            "Its instructions:\n"
            "\t//  0  unknown opcode 0x00; the last 1 bytes are not decoded\n};");
  EXPECT_EQ(warnings.size(), 1u);
}

// Bodies with defined output and no fallback.
class OddCode : public testing::TestWithParam<test::SourceCase> {};

TEST_P(OddCode, HasDefinedSource) { test::expectSource(GetParam()); }

const test::SourceCase kOddCases[] = {
    {"PopsFromAnEmptyStack", "pop; pop; swap; returnvalue", "return;"},
    {"BranchIntoTheMiddleOfAnInstruction", "getlocal_1; iffalse +1; pushstring \"a\"; pop; returnvoid",
     "if (__arg1) {\n}"},
    {"BranchesBeyondTheBody", "getlocal_1; iffalse +1000; findpropstrict f; callpropvoid f 0; jump -1000",
     "if (__arg1) {\n\tf();\n\tcontinue;\n}"},
    {"ThenPartLeavingTwoValues", "getlocal_1; iffalse L1; pushbyte 1; pushbyte 2; L1: returnvalue",
     "if (__arg1) {\n}\nreturn;"},
    {"RegistersFarAway", "getlocal 1000000; setlocal 70000; getlocal 70000; returnvalue",
     "__u1 = undefined;\nreturn;"},
    {"ExceptionRangesBackwardsAndOutside",
     "Lf: findpropstrict f; callpropvoid f 0; Lt: jump Le; Lh: pushbyte 1; pop; Le: returnvoid; .try Lt Lf Lh; "
     ".try Lf Lt Lf; .try Lf Le Le",
     "f();"},
    {"HandlerInsideItsOwnTry",
     "Lf: findpropstrict f; callpropvoid f 0; Lh: getlocal_0; pushscope; Lt: jump Le; popscope; Le: returnvoid; "
     ".try Lf Lt Lh",
     "f();\n%pushscope(this);"},
    // Cases before, in and after the switch: none runs the switch again.
    {"SwitchTargetsEverywhere", "getlocal_1; lookupswitch +1 -100 +100 +2 +0; returnvoid",
     "switch (__arg1) {\n\tcase 0:\n\tcase 3:\n\tcase 2:\n\tdefault:\n\t\treturn;\n\tcase 1:\n}"},
};
INSTANTIATE_TEST_SUITE_P(Cases, OddCode, testing::ValuesIn(kOddCases), test::caseName);

// Repeats `unit` n times, with {i} replaced by the repetition's number.
std::string repeated(const std::string& unit, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    std::string u = unit;
    // Each {i} found is replaced and the search starts again from the beginning. A number never
    // contains "{i}", so the loop ends.
    for (size_t at; (at = u.find("{i}")) != std::string::npos;) u.replace(at, 3, std::to_string(i));
    text += u;
  }
  return text;
}

// The shapes are 2000 deep, 200 for the do-whiles and 500 for the cases. The test needs each call
// to return with the right text, and all four share one warnings vector, which must stay empty.
TEST(HostileCode, DeepNestingNeedsNoDeepRecursion) {
  // Thousands of else-ifs, nested ifs, nested do-whiles and switch cases
  // evaluate like short ones.
  const int n = 2000;
  std::vector<std::string> warnings;
  // Each unit compares __arg1 with i and, when they are equal, calls f and jumps to the shared
  // end. The last unit compares with 1999, which the chain's text must show.
  const std::string elseIfs =
      repeated("getlocal_1; pushshort {i}; ifne N{i}; findpropstrict f; callpropvoid f 0; jump Le; N{i}: ", n) +
      "Le: returnvoid";
  const std::string chain = bodyText(elseIfs, &warnings);
  EXPECT_NE(chain.find("if (__arg1 == 1999) {\n\tf();\n\t%jump("), std::string::npos);

  // n forward branches whose labels are placed in reverse order, so each if closes inside the one
  // before it, giving exactly n opening braces.
  std::string nested = repeated("getlocal_1; iffalse E{i}; ", n);
  for (int i = n; i-- > 0;) nested += "E" + std::to_string(i) + ": ";
  nested += "returnvoid";
  const std::string ifs = bodyText(nested, &warnings);
  EXPECT_EQ(std::count(ifs.begin(), ifs.end(), '{'), n);

  // 200 labels in a row and one call, then 200 backward iftrue branches from the innermost label
  // out, which nest as 200 do-while loops.
  std::string loops = repeated("D{i}: label; ", 200) + "findpropstrict f; callpropvoid f 0; ";
  for (int i = 200; i-- > 0;) loops += "getlocal_1; iftrue D" + std::to_string(i) + "; ";
  loops += "returnvoid";
  const std::string doWhiles = bodyText(loops, &warnings);
  EXPECT_NE(doWhiles.find("f();"), std::string::npos);
  EXPECT_EQ(std::count(doWhiles.begin(), doWhiles.end(), '{'), 200);

  const int cases = 500;
  // The subject is stored in register 4 and compared with "s0" to "s499" in turn. Each match
  // pushes its case number for lookupswitch, and a miss falls through to 500, the default. The
  // last case must come out as case "s499" followed by break.
  const std::string switchText =
      "jump Lc; " + repeated("C{i}: label; findpropstrict f; pushshort {i}; callpropvoid f 1; jump Le; ", cases) +
      "Lc: getlocal_1; setlocal 4; " +
      repeated("pushstring \"s{i}\"; getlocal 4; ifstrictne N{i}; pushshort {i}; jump Ls; N{i}: ", cases) +
      "pushshort " + std::to_string(cases) + "; Ls: lookupswitch Le " + repeated("C{i} ", cases) + "Le; Le: returnvoid";
  const std::string cased = bodyText(switchText, &warnings);
  EXPECT_NE(cased.find("\tcase \"s499\":\n\t\tf(499);\n\t\tbreak;\n}"), std::string::npos);
  EXPECT_TRUE(warnings.empty());
}

TEST(HostileCode, WorkBeyondTheBudgetEndsInAListing) {
  // Every branch copies 20,000 registers into its then part.
  const std::string text =
      repeated("pushbyte 1; setlocal {i}; ", 20000) + repeated("getlocal_1; iffalse +0; ", 3000) + "returnvoid";
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::string> warnings;
  const std::string source = bodyText(text, &warnings);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("it takes more work than its size warrants"), std::string::npos);
  EXPECT_EQ(source.rfind("//  method 0 could not be decompiled", 0), 0u);
}

TEST(HostileCode, ScopeObjectsThatDoubleEndInAListing) {
  // Each round pushes a scope object made of two copies of the last one.
  const std::string text =
      "getlocal_1; pushscope; " + repeated("getscopeobject {i}; dup; add; pushscope; ", 40) + "returnvoid";
  std::vector<std::string> warnings;
  bodyText(text, &warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("a scope object of unusual size"), std::string::npos);
}

// Random instruction streams, with branches and exception records pointing
// anywhere: each must evaluate to something, in bounded time.
TEST(HostileCode, RandomBodiesTerminate) {
  // A fixed seed makes every round the same on each run, so a failing round number can be
  // reproduced.
  std::mt19937 random(20240611);
  std::vector<uint8_t> opcodes;
  for (int op = 0; op < 256; ++op) {
    const auto& info = as3::opcodeInfo(static_cast<uint8_t>(op));
    // Function literals of random methods are covered elsewhere.
    if (!info.mnemonic.empty() && op != 0x40) opcodes.push_back(static_cast<uint8_t>(op));
  }
  for (int round = 0; round < 300; ++round) {
    AbcBuilder b;
    const uint32_t name = b.qname("p");
    std::vector<AbcBuilder::Exception> exceptions;
    test::Bytes code;
    // Bodies are 5 to 124 instructions long.
    const int length = 5 + static_cast<int>(random() % 120);
    for (int i = 0; i < length; ++i) {
      const uint8_t op = opcodes[random() % opcodes.size()];
      code.push_back(op);
      using F = as3::OperandFormat;
      // Operands from 0 to 7 fit in one byte and stay within the eight locals the body declares.
      auto small = [&] { code.push_back(static_cast<uint8_t>(random() % 8)); };
      switch (as3::opcodeInfo(op).format) {
        case F::None:
        case F::ImplicitRegister: break;
        // The operand is the one name made above, with its index written as a single byte.
        case F::Multiname: code.push_back(static_cast<uint8_t>(name)); break;
        case F::MultinameCount:
          code.push_back(static_cast<uint8_t>(name));
          small();
          break;
        case F::MethodCount:
        case F::Registers:
          small();
          small();
          break;
        // Three-byte offsets have a random low byte, and each higher byte is 0xFF one time in
        // four. Targets therefore land near the branch, forward or backward, or far away.
        case F::Branch:
          code.push_back(static_cast<uint8_t>(random()));
          code.push_back(random() % 4 == 0 ? 0xFF : 0);
          code.push_back(random() % 4 == 0 ? 0xFF : 0);
          break;
        // A random three-byte default offset and a case count of 2, which means three case offsets
        // of three bytes each, with only their low bytes random.
        case F::Switch:
          for (int j = 0; j < 3; ++j) code.push_back(static_cast<uint8_t>(random()));
          code.push_back(2);
          for (int j = 0; j < 9; ++j) code.push_back(static_cast<uint8_t>(j % 3 == 0 ? random() : 0));
          break;
        case F::Debug:
          small();
          small();
          small();
          small();
          break;
        default: small(); break;
      }
    }
    // Zero to two exception records. Their from and to offsets fall inside the code, while the
    // handler may be up to three bytes past its end.
    for (int e = static_cast<int>(random() % 3); e > 0; --e)
      exceptions.push_back({static_cast<uint32_t>(random() % code.size()),
                            static_cast<uint32_t>(random() % code.size()),
                            static_cast<uint32_t>(random() % (code.size() + 4)), 0, 0});
    // Two untyped parameters, and a body with room for eight locals, eight stack values and eight
    // scopes.
    const uint32_t method = b.method({.paramTypes = {0, 0}, .returnType = 0, .name = 0, .flags = 0, .options = {},
                                      .paramNames = {}});
    b.body({.method = method, .maxStack = 8, .localCount = 8, .initScopeDepth = 0, .maxScopeDepth = 8,
            .code = code, .exceptions = exceptions, .traits = {}});
    std::vector<std::string> warnings;
    const std::string source = test::bodyText(b, method, &warnings);
    // The block must be readable; beyond that, each round only needs bodyText to return.
    EXPECT_NE(source, "(block not read)") << round;
  }
}

}  // namespace
}  // namespace orvex
