// Evaluation of method bodies, instruction by instruction: each case is a
// body in assembly (registers 1 to 3 hold the parameters __arg1 to __arg3)
// and the exact source it evaluates to, before any clean-up: scope pushes,
// "%ns" namespaces and temporaries are still there.
#include <gtest/gtest.h>

#include "as3/decompiler.h"
#include "code/source_printer.h"
#include "code/statement.h"
#include "tests/as3/method_text.h"

namespace orvex {
namespace {

using test::AbcBuilder;
using test::bodyText;

// Each SourceCase is checked by test::expectSource. The suites below differ only in their case
// tables and name prefixes.
class Evaluates : public testing::TestWithParam<test::SourceCase> {};

TEST_P(Evaluates, ToSource) { test::expectSource(GetParam()); }

// newarray n gathers the last n values into one array literal, so every value of a case shows in
// one return. Indexes past the end of the constant pools (#40) read as the empty string and zero,
// and a pushed namespace prints as the %ns placeholder.
const test::SourceCase kConstants[] = {
    {"Numbers", "pushbyte -1; pushshort -1; pushint 5; pushuint 7; pushdouble 0.5; newarray 5; returnvalue",
     "return [-1, -1, 5, 7, 0.5];"},
    {"Others", "pushnan; pushnull; pushundefined; pushtrue; pushfalse; pushstring \"a\\\"b\"; newarray 6; returnvalue",
     "return [NaN, null, undefined, true, false, \"a\\\"b\"];"},
    {"IndexesBeyondThePools", "pushstring #40; pushint #40; pushdouble #40; pushuint #40; newarray 4; returnvalue",
     "return [\"\", 0, 0, 0];"},
    {"Namespace", "pushnamespace \"http://x\"; returnvalue", "return %ns(1);"},
};
INSTANTIATE_TEST_SUITE_P(Constants, Evaluates, testing::ValuesIn(kConstants), test::caseName);

// Subtracting from a literal 0 prints as negation, and decrementing a literal 0 folds to -1, while
// 1 - __arg1 stays as it is. convert_i and coerce_i both print as int(), and coerce_a leaves its
// value bare. not turns !== and < into their complements. sxi8 prints as the two shifts, and the
// si8 store is emitted as its own statement before the return.
const test::SourceCase kOperators[] = {
    {"ZeroMinusIsNegation", "pushbyte 0; getlocal_1; subtract; pushbyte 0; decrement; pushbyte 1; getlocal_1; "
                            "subtract_i; newarray 3; returnvalue",
     "return [-__arg1, -1, 1 - __arg1];"},
    {"ConversionsAndCoercions", "getlocal_1; convert_i; getlocal_1; convert_s; getlocal_1; coerce_b; getlocal_1; "
                                "coerce_i; getlocal_1; coerce_d; getlocal_1; coerce_u; getlocal_1; coerce_o; "
                                "getlocal_1; coerce_s; getlocal_1; coerce_a; newarray 9; returnvalue",
     "return [int(__arg1), String(__arg1), Boolean(__arg1), int(__arg1), Number(__arg1), uint(__arg1), "
     "Object(__arg1), String(__arg1), __arg1];"},
    {"NotOfAComparisonIsItsComplement", "getlocal_1; getlocal_2; strictequals; not; getlocal_1; getlocal_2; "
                                        "lessthan; not; newarray 2; returnvalue",
     "return [__arg1 !== __arg2, __arg1 >= __arg2];"},
    {"Unary", "getlocal_1; typeof; getlocal_1; negate; getlocal_1; bitnot; getlocal_1; increment_i; newarray 4; "
              "returnvalue",
     "return [typeof(__arg1), -__arg1, ~__arg1, __arg1 + 1];"},
    {"Binary", "getlocal_1; getlocal_2; urshift; getlocal_1; getlocal_2; modulo; getlocal_1; getlocal_2; multiply; "
               "getlocal_3; add; newarray 3; returnvalue",
     "return [__arg1 >>> __arg2, __arg1 % __arg2, __arg1 * __arg2 + __arg3];"},
    {"TypeTests", "getlocal_1; getlocal_2; astypelate; getlocal_1; getlocal_2; istypelate; getlocal_1; getlocal_2; "
                  "instanceof; getlocal_1; getlocal_2; in; newarray 4; returnvalue",
     "return [__arg1 as __arg2, __arg1 is __arg2, __arg1 instanceof __arg2, __arg1 in __arg2];"},
    {"SignExtensionAndMemory", "getlocal_1; sxi8; getlocal_1; li32; getlocal_2; getlocal_1; si8; newarray 2; "
                               "returnvalue",
     "%store(__arg1, __arg2);\nreturn [__arg1 << 24 >> 24, %load(__arg1)];"},
};
INSTANTIATE_TEST_SUITE_P(Operators, Evaluates, testing::ValuesIn(kOperators), test::caseName);

// Register 4 is the first temporary, __u1. Writing a register while its old value is still on the
// stack first copies that value into a temporary. inclocal_i wraps in int() while inclocal and
// declocal wrap in Number(). kill leaves register 1 undefined, and returning undefined prints as a
// bare return. An empty stack yields undefined.
const test::SourceCase kLocals[] = {
    {"SetLocalAssignsATemporary", "getlocal_1; pushbyte 1; add; setlocal 4; getlocal 4; returnvalue",
     "__u1 = __arg1 + 1;\nreturn __u1;"},
    {"ValueOnTheStackKeepsItsOldValue", "getlocal_1; pushbyte 1; getlocal_2; setlocal_1; newarray 2; returnvalue",
     "__u1 = __arg1;\n__arg1 = __arg2;\nreturn [__u1, 1];"},
    {"DupOfAnExpressionGoesToATemporary", "getlocal_1; dup; getproperty x; increment; setproperty x; returnvoid",
     "__u1 = __arg1;\n__u1.x = __u1.x + 1;"},
    {"DupOfThisCopies", "getlocal_0; dup; pushscope; returnvalue", "%pushscope(this);\nreturn this;"},
    {"SwapAndPop", "getlocal_1; getlocal_2; swap; pop; returnvalue", "return __arg2;"},
    {"IncLocalAndDecLocal", "inclocal_i 1; inclocal 2; declocal 3; getlocal_1; returnvalue",
     "__arg1 = int(__arg1 + 1);\n__arg2 = Number(__arg2 + 1);\n__arg3 = Number(__arg3 - 1);\nreturn __arg1;"},
    {"KillForgetsTheValue", "kill 1; getlocal_1; returnvalue", "return;"},
    {"EmptyStackGivesUndefined", "add; returnvalue", "return undefined + undefined;"},
};
INSTANTIATE_TEST_SUITE_P(Locals, Evaluates, testing::ValuesIn(kLocals), test::caseName);

// A value read before a write goes to a temporary, so __arg1[__arg2] keeps its first value in
// __u1. Call, construct and delete results are also kept in temporaries numbered in order (__u1 to
// __u4 in Calls). callpropvoid and the super calls become statements, and operations without
// source syntax print as % pseudo-calls.
const test::SourceCase kProperties[] = {
    {"GetAndSet", "getlocal_1; getproperty a; getproperty b; getlocal_2; setproperty c; returnvoid",
     "__arg1.a.b.c = __arg2;"},
    // The value read first keeps what it read when the property changes.
    {"RuntimeName", "getlocal_1; getlocal_2; getproperty []; getlocal_1; getlocal_2; getlocal_3; setproperty []; "
                    "returnvalue",
     "__u1 = __arg1[__arg2];\n__arg1[__arg2] = __arg3;\nreturn __u1;"},
    {"QualifiedAndAttribute", "getlex flash.display:Sprite; getlocal_1; getproperty @id; newarray 2; returnvalue",
     "return [%ns(1).Sprite, __arg1.%ns(2)::@id];"},
    {"CallPropVoidIsAStatement", "getlocal_0; pushscope; findpropstrict trace; pushstring \"hi\"; "
                                 "callpropvoid trace 1; returnvoid",
     "%pushscope(this);\ntrace(\"hi\");"},
    {"CallPropertyGoesToATemporary", "findpropstrict f; callproperty f 0; findpropstrict g; swap; callpropvoid g 1; "
                                     "returnvoid",
     "__u1 = f();\ng(__u1);"},
    {"Calls", "findpropstrict f; getlocal_1; callproplex f 1; getlocal_1; getlocal_2; call 0; getlocal_1; "
              "pushbyte 1; callmethod 7 1; getlocal_1; callstatic 3 0; newarray 4; returnvalue",
     "__u1 = f(__arg1);\n__u2 = __arg1();\n__u3 = %callmethod(__arg1, 1);\n__u4 = %callstatic(__arg1, 3);\n"
     "return [__u1, __u2, __u3, __u4];"},
    {"Construct", "findpropstrict Foo; pushbyte 1; constructprop Foo 1; getlex Vector; getlex int; applytype 1; "
                  "construct 0; newarray 2; returnvalue",
     "__u1 = new Foo(1);\n__u2 = new Vector.<int>();\nreturn [__u1, __u2];"},
    {"Super", "getlocal_0; pushbyte 1; constructsuper 1; getlocal_0; callsupervoid m 0; getlocal_0; getlocal_1; "
              "setsuper q; getlocal_0; getsuper p; returnvalue",
     "super(1);\nsuper.m();\nsuper.q = __arg1;\nreturn super.p;"},
    {"Literals", "pushstring \"a\"; pushbyte 1; pushstring \"b\"; getlocal_1; newobject 2; newarray 1; returnvalue",
     "return [{a: 1, b: __arg1}];"},
    {"Delete", "getlocal_1; deleteproperty x; returnvalue", "__u1 = delete __arg1.x;\nreturn __u1;"},
    {"Iteration", "getlocal_1; pushbyte 0; hasnext; getlocal_1; pushbyte 0; nextname; getlocal_1; pushbyte 0; "
                  "nextvalue; newarray 3; returnvalue",
     "return [%hasnext(__arg1, 0), %nextname(__arg1, 0), %nextvalue(__arg1, 0)];"},
};
INSTANTIATE_TEST_SUITE_P(Properties, Evaluates, testing::ValuesIn(kProperties), test::caseName);

// A with scope prints as %with and %popscope around its body. The debugging and marker
// instructions are all dropped, leaving empty text. Properties read from global, found or outer
// scope objects print as bare names.
const test::SourceCase kScopes[] = {
    {"With", "getlocal_1; pushwith; getlocal_2; setlocal_3; popscope; returnvoid",
     "%with(__arg1);\n__arg3 = __arg2;\n%popscope();"},
    {"DebuggingInformationIsDropped", "debugfile \"a.as\"; debugline 3; debug 1, 2, 0, 3; bkpt; nop; label; "
                                      "timestamp; bkptline 4; returnvoid",
     ""},
    {"DefaultXmlNamespace", "pushstring \"u\"; dxnslate; dxns \"ns\"; returnvoid", "%dxns(\"u\");\n%dxns(\"ns\");"},
    {"ScopeObjectsAreNotProperties", "getglobalscope; getproperty x; findproperty y; getproperty y; "
                                     "getouterscope 0; getproperty z; getouterscope 1; getproperty w; newarray 4; "
                                     "returnvalue",
     "return [x, y, z, w];"},
};
INSTANTIATE_TEST_SUITE_P(Scopes, Evaluates, testing::ValuesIn(kScopes), test::caseName);

// The body's trait gives slot 1 the name count, so setslot 1 and getslot 1 both print as count.
// Slot 2 has no trait and reads as undefined.
TEST(EvaluateSlots, ActivationSlotsAreNamedByTheBodysTraits) {
  AbcBuilder b;
  const uint32_t count = b.qname("count");
  // The activation is kept in register 1 and pushed as scope 1, so getscopeobject 1 reaches it;
  // pushing it prints as %pushscope(%activation).
  const uint32_t method = b.methodWithCode(
      "getlocal_0; pushscope; newactivation; dup; setlocal_1; pushscope; getscopeobject 1; pushbyte 5; "
      "setslot 1; getscopeobject 1; getslot 1; getscopeobject 1; getslot 2; newarray 2; returnvalue",
      {}, {{.name = count, .kind = 0, .slotId = 1, .typeName = 0, .valueIndex = 0, .valueKind = 0, .index = 0,
            .metadata = {}}});
  EXPECT_EQ(test::bodyText(b, method),
            "%pushscope(this);\n%pushscope(%activation);\ncount = 5;\nreturn [count, undefined];");
}

TEST(EvaluateSignature, ParametersDefaultsReturnTypeAndRest) {
  AbcBuilder b;
  AbcBuilder::Method signature;
  signature.paramTypes = {b.qname("int"), 0};
  signature.returnType = b.qname("Boolean");
  signature.options = {{b.string("x"), 0x01}};
  signature.paramNames = {b.string("named"), b.string("ignored")};
  signature.flags = 0x04;  // rest
  const uint32_t method = b.methodWithCode("getlocal_3; returnvalue", signature, {});
  as3::AbcFile file;
  ASSERT_TRUE(file.read(b.build()));
  as3::Decompiler decompiler(file, u"block", {});
  auto fn = std::make_unique<Function>();
  ASSERT_TRUE(decompiler.decompileMethod(method, *fn, -1, -1, -1, makeIdentifier(u"this", NameRole::BuiltinName)));
  EXPECT_EQ(test::lines(printSource(*makeFunctionLiteral(std::move(fn)))),
            "function (__arg1:%ns(1).int, __arg2 = \"x\", ...rest) : %ns(1).Boolean {\n\treturn rest;\n}");
  Function none;
  EXPECT_FALSE(decompiler.decompileMethod(99, none, -1, -1, -1, nullptr));
}

TEST(EvaluateSignature, AMethodWithoutBodyHasNone) {
  AbcBuilder b;
  const uint32_t method = b.method({});
  as3::AbcFile file;
  ASSERT_TRUE(file.read(b.build()));
  as3::Decompiler decompiler(file, u"block", {});
  Function fn;
  EXPECT_TRUE(decompiler.decompileMethod(method, fn, -1, -1, -1, nullptr));
  EXPECT_EQ(fn.body, nullptr);
}

TEST(EvaluateFunctions, FunctionLiteralsAreDecompiledInPlace) {
  AbcBuilder b;
  const uint32_t inner = b.methodWithCode("getlocal_1; returnvalue", {.paramTypes = {0}, .returnType = 0, .name = 0,
                                                                       .flags = 0, .options = {}, .paramNames = {}},
                                          {});
  // newfunction takes a method index, so the inner method's number is spliced into the assembly
  // text.
  const uint32_t outer = b.methodWithCode("newfunction " + std::to_string(inner) + "; returnvalue", {}, {});
  EXPECT_EQ(test::bodyText(b, outer), "return function (__arg1) {\n\treturn __arg1;\n};");
}

}  // namespace
}  // namespace orvex
