// Control flow: the statements that branches, loops, switches and exception
// ranges evaluate to, as compilers lay them out. Forward jumps that leave
// a structure stay "%jump"(target index) for the clean-up passes.
#include <gtest/gtest.h>

#include "tests/as3/method_text.h"

namespace orvex {
namespace {

using test::bodyText;

// Each row of the tables below runs as one instance of this fixture, and test::caseName makes the
// row's name the test's name.
class Structures : public testing::TestWithParam<test::SourceCase> {};

// The printed body must match the row's source exactly, tabs and line ends included, with no
// warning; a failure also prints the row's assembly.
TEST_P(Structures, Evaluate) { test::expectSource(GetParam()); }

// Forward branches. %jump targets count instructions from 0: in IfElseKeepsTheJumpOverTheElsePart
// the jump at index 4 goes to returnvoid at index 7, so the then part ends in %jump(7) and the
// else code follows the if. And and Or keep the duplicated value in __u1. Arms that only push a
// value fold into ?:, but an arm with a call keeps the if and assigns __u1 in both arms.
const test::SourceCase kBranches[] = {
    {"If", "getlocal_1; iffalse L1; findpropstrict f; callpropvoid f 0; L1: returnvoid", "if (__arg1) {\n\tf();\n}"},
    {"IfElseKeepsTheJumpOverTheElsePart",
     "getlocal_1; iffalse L1; findpropstrict f; callpropvoid f 0; jump L2; L1: findpropstrict g; callpropvoid g 0; "
     "L2: returnvoid",
     "if (__arg1) {\n\tf();\n\t%jump(7);\n}\ng();"},
    {"ElseIfChain",
     "getlocal_1; iffalse L1; findpropstrict f; callpropvoid f 0; jump L9; L1: getlocal_2; iffalse L2; "
     "findpropstrict g; callpropvoid g 0; jump L9; L2: findpropstrict h; callpropvoid h 0; L9: returnvoid",
     "if (__arg1) {\n\tf();\n\t%jump(12);\n}\nif (__arg2) {\n\tg();\n\t%jump(12);\n}\nh();"},
    {"ComparingBranch", "getlocal_1; getlocal_2; ifnlt L1; findpropstrict f; callpropvoid f 0; L1: returnvoid",
     "if (__arg1 < __arg2) {\n\tf();\n}"},
    {"And", "getlocal_1; dup; iffalse L1; pop; getlocal_2; L1: returnvalue", "__u1 = __arg1;\nreturn __u1 && __arg2;"},
    {"Or", "getlocal_1; dup; iftrue L1; pop; getlocal_2; L1: returnvalue", "__u1 = __arg1;\nreturn __u1 || __arg2;"},
    {"Conditional", "getlocal_1; iffalse L1; pushbyte 1; jump L2; L1: pushbyte 2; L2: returnvalue",
     "return __arg1 ? 1 : 2;"},
    {"ConditionalFoldsItsTemporaries",
     "getlocal_1; iffalse L1; findpropstrict f; callproperty f 0; jump L2; L1: findpropstrict g; callproperty g 0; "
     "L2: returnvalue",
     "return __arg1 ? f() : g();"},
    {"NestedConditional",
     "getlocal_1; iffalse L1; pushbyte 1; jump L3; L1: getlocal_2; iffalse L2; pushbyte 2; jump L3; L2: pushbyte 3; "
     "L3: returnvalue",
     "return __arg1 ? 1 : __arg2 ? 2 : 3;"},
    // A part with a statement that does not fold: both parts assign one
    // temporary, in an if and its else part.
    {"ConditionalWithAStatement",
     "getlocal_1; iffalse L1; findpropstrict f; callpropvoid f 0; pushbyte 1; jump L2; L1: pushbyte 2; "
     "L2: returnvalue",
     "if (__arg1) {\n\tf();\n\t__u1 = 1;\n\t%jump(7);\n}\n__u1 = 2;\nreturn __u1;"},
    {"BranchToTheNextInstruction", "getlocal_1; iftrue L1; L1: returnvoid", "if (!__arg1) {\n}"},
};
// Row names become test names, so each must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Branches, Structures, testing::ValuesIn(kBranches), test::caseName);

// Loops. A while is a jump forward to its test at the bottom plus a body starting at label;
// without the first jump, the same shape is a do-while. A bare jump back gives do-while(true), or
// for(;;) if the body is empty. A break stays as %jump to the index after the loop, 9 in
// BreakLeavesTheLoopAsAJump. In ForIn, registers 4 and 5 become __u1 and __u2 inside %hasnext and
// %nextname.
const test::SourceCase kLoops[] = {
    {"While", "jump L2; L1: label; findpropstrict f; callpropvoid f 0; L2: getlocal_1; iftrue L1; returnvoid",
     "while (__arg1) {\n\tf();\n}"},
    {"DoWhile", "L1: label; findpropstrict f; callpropvoid f 0; getlocal_1; iftrue L1; returnvoid",
     "do  {\n\tf();\n} while(__arg1);"},
    {"BreakLeavesTheLoopAsAJump",
     "jump L2; L1: label; getlocal_2; iffalse L3; jump L4; L3: findpropstrict f; callpropvoid f 0; L2: getlocal_1; "
     "iftrue L1; L4: returnvoid",
     "while (__arg1) {\n\tif (__arg2) {\n\t\t%jump(9);\n\t}\n\tf();\n}"},
    {"NestedLoops",
     "jump L4; L1: label; jump L3; L2: label; findpropstrict f; callpropvoid f 0; L3: getlocal_2; iftrue L2; "
     "L4: getlocal_1; iftrue L1; returnvoid",
     "while (__arg1) {\n\twhile (__arg2) {\n\t\tf();\n\t}\n}"},
    {"ForIn",
     "pushbyte 0; setlocal 4; getlocal_1; coerce_a; setlocal 5; jump L2; L1: label; getlocal 5; getlocal 4; "
     "nextname; coerce_s; setlocal 6; findpropstrict trace; getlocal 6; callpropvoid trace 1; L2: hasnext2 5 4; "
     "iftrue L1; kill 5; kill 4; returnvoid",
     "__u1 = 0;\n__u2 = __arg1;\nwhile (%hasnext(__u2, __u1)) {\n\t__u3 = String(%nextname(__u2, __u1));\n"
     "\ttrace(__u3);\n}"},
    {"EndlessLoop", "L1: label; findpropstrict f; callpropvoid f 0; jump L1", "do  {\n\tf();\n} while(true);"},
    {"EmptyEndlessLoop", "L1: label; jump L1", "for (;;) {\n}"},
    // A condition that the body changes: the first test guards a do-while
    // that tests the new one.
    {"ConditionChangedByTheBody",
     "jump L2; L1: label; getglobalscope; setlocal_0; L2: getlocal_0; iftrue L1; returnvoid",
     "if (this) {\n\tdo  {\n\t} while(%global);\n}"},
    // Branches back to where no structure can begin.
    {"BackToTheMethodsStartFromAnIf", "L0: getlocal_1; iffalse L1; getlocal_2; iftrue L0; L1: returnvoid",
     "if (__arg1) {\n\t%if(__arg2, -10);\n}"},
    {"ContinueFromAnIf", "L0: label; getlocal_1; iffalse L1; jump L0; L1: returnvoid",
     "if (__arg1) {\n\tcontinue;\n}"},
};
// Same naming under the Loops prefix.
INSTANTIATE_TEST_SUITE_P(Loops, Structures, testing::ValuesIn(kLoops), test::caseName);

// Switches. In StringsCasesFirst, ifstrictne comparisons push a case number: 0 for "a", 1 for "b",
// else 2. lookupswitch takes its default Ld, or the target at that number, and target 2 is Ld
// again. g() has no jump to Le, so case "b" falls into default with no break. A default that is
// the end prints no default, and targets shared as in NumbersCasesAfter stack their case labels. A
// constant number, 1, leaves only that case's code.
const test::SourceCase kSwitches[] = {
    // The cases first, then the comparisons that give the case number.
    {"StringsCasesFirst",
     "jump Lc; L0: label; findpropstrict f; callpropvoid f 0; jump Le; L1: label; findpropstrict g; "
     "callpropvoid g 0; Ld: label; findpropstrict h; callpropvoid h 0; jump Le; Lc: getlocal_1; setlocal 4; "
     "pushstring \"a\"; getlocal 4; ifstrictne N1; pushbyte 0; jump Ls; N1: pushstring \"b\"; getlocal 4; "
     "ifstrictne N2; pushbyte 1; jump Ls; N2: jump N3; pushbyte 2; jump Ls; N3: pushbyte 2; Ls: kill 4; "
     "lookupswitch Ld L0 L1 Ld; Le: returnvoid",
     "__u1 = __arg1;\nswitch (__u1) {\n\tcase \"a\":\n\t\tf();\n\t\tbreak;\n\tcase \"b\":\n\t\tg();\n"
     "\tdefault:\n\t\th();\n}"},
    {"WithoutDefault",
     "jump Lc; L0: label; findpropstrict f; callpropvoid f 0; jump Le; Lc: getlocal_1; pushbyte 7; ifne N1; "
     "pushbyte 0; jump Ls; N1: pushbyte 1; Ls: lookupswitch Le L0 Le; Le: returnvoid",
     "switch (__arg1) {\n\tcase 7:\n\t\tf();\n\t\tbreak;\n}"},
    // A switch on a computed number with the cases after it.
    {"NumbersCasesAfter",
     "getlocal_1; lookupswitch Ld L0 L1 L1; L0: findpropstrict f; callpropvoid f 0; jump Le; L1: findpropstrict g; "
     "callpropvoid g 0; jump Le; Ld: findpropstrict h; callpropvoid h 0; Le: returnvoid",
     "switch (__arg1) {\n\tcase 0:\n\t\tf();\n\t\tbreak;\n\tcase 1:\n\tcase 2:\n\t\tg();\n\t\tbreak;\n"
     "\tdefault:\n\t\th();\n}"},
    {"ConstantNumberRunsItsCase",
     "pushbyte 1; lookupswitch Ld L0 L1; L0: findpropstrict f; callpropvoid f 0; L1: findpropstrict g; "
     "callpropvoid g 0; jump Le; Ld: label; Le: returnvoid",
     "g();"},
};
// Same naming under the Switches prefix.
INSTANTIATE_TEST_SUITE_P(Switches, Structures, testing::ValuesIn(kSwitches), test::caseName);

// Exception ranges. Each .try gives a range, a handler label, a caught type and a name, and * * is
// a catch-all printed as catch (__e). Handlers keep their scope operations as %pushscope,
// %popscope and %catch(n), where n is the newcatch operand. In TryCatchFinally, the catch-all
// record spans Lf to Lc, covering the first handler too; the expected text has a finally with h()
// and no second catch.
const test::SourceCase kExceptions[] = {
    {"TryCatch",
     "Lf: findpropstrict f; callpropvoid f 0; Lt: jump Le; Lh: getlocal_0; pushscope; newcatch 0; dup; setlocal 4; "
     "dup; pushscope; swap; setslot 1; findpropstrict g; getscopeobject 1; getslot 1; callpropvoid g 1; popscope; "
     "kill 4; Le: returnvoid; .try Lf Lt Lh Error e",
     "try {\n\tf();\n} catch (%nss(0).e:%nss(0).Error) {\n\t%pushscope(this);\n\t%pushscope(%catch(0));\n"
     "\tg(e);\n\t%popscope();\n}"},
    {"TwoCatches",
     "Lf: findpropstrict f; callpropvoid f 0; Lt: jump Le; Lh: getlocal_0; pushscope; newcatch 0; pushscope; "
     "popscope; jump Le; Lh2: getlocal_0; pushscope; newcatch 1; pushscope; popscope; Le: returnvoid; "
     ".try Lf Lt Lh Error e; .try Lf Lt Lh2 * *",
     "try {\n\tf();\n} catch (%nss(0).e:%nss(0).Error) {\n\t%pushscope(this);\n\t%pushscope(%catch(0));\n"
     "\t%popscope();\n} catch (__e) {\n\t%pushscope(this);\n\t%pushscope(%catch(1));\n\t%popscope();\n}"},
    // The layout of try/catch/finally: after the handler "pushbyte -1;
    // jump" to the finally code, which ends in the lookupswitch that
    // rethrows or goes on; a catch-all record rethrows.
    {"TryCatchFinally",
     "Lf: findpropstrict f; callpropvoid f 0; Lt: jump Lc; Lh: getlocal_0; pushscope; newcatch 0; pushscope; "
     "findpropstrict g; callpropvoid g 0; popscope; Lc: pushbyte -1; jump Lfin; Lh2: getlocal_0; pushscope; "
     "newcatch 1; pushscope; popscope; coerce_a; setlocal 5; pushbyte 0; jump Lfin; label; pop; Lr: label; "
     "getlocal 5; kill 5; throw; pushbyte -1; popscope; Lfin: findpropstrict h; callpropvoid h 0; "
     "lookupswitch Ld Lr; Ld: returnvoid; .try Lf Lt Lh Error e; .try Lf Lc Lh2 * *",
     "try {\n\tf();\n} catch (%nss(0).e:%nss(0).Error) {\n\t%pushscope(this);\n\t%pushscope(%catch(0));\n"
     "\tg();\n\t%popscope();\n} finally {\n\th();\n}"},
};
// Same naming under the Exceptions prefix.
INSTANTIATE_TEST_SUITE_P(Exceptions, Structures, testing::ValuesIn(kExceptions), test::caseName);

}  // namespace
}  // namespace orvex
