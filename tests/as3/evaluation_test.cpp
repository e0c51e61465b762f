#include <gtest/gtest.h>

#include "tests/as3/method_text.h"

namespace orvex {
namespace {

using test::bodyText;

struct BodyCase {
  const char* name;
  const char* assembly;
  const char* source;
};

void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

class Evaluates : public testing::TestWithParam<BodyCase> {};

TEST_P(Evaluates, ToSource) { EXPECT_EQ(bodyText(GetParam().assembly), GetParam().source) << GetParam().assembly; }

const BodyCase kStatements[] = {
    {"c0", "getlocal_0; pushscope; findpropstrict trace; pushstring \"hi\"; callpropvoid trace 1; returnvoid", "?"},
    {"c1", "getlocal_1; pushbyte 1; add; setlocal 4; getlocal 4; returnvalue", "?"},
    {"c2", "pushbyte -1; pushshort -1; pushint 5; pushuint 7; pushdouble 0.5; pushnan; pushnull; pushundefined; pushtrue; pushfalse; newarray 10; returnvalue", "?"},
    {"c3", "pushstring #40; pushint #40; pushdouble #40; pushuint #40; newarray 4; returnvalue", "?"},
    {"c4", "getlocal_1; getproperty a; getproperty b; setlocal 4; getlocal 4; getlocal_2; setproperty c; returnvoid", "?"},
    {"c5", "findpropstrict f; callproperty f 0; pop; returnvoid", "?"},
    {"c6", "findpropstrict f; callproperty f 0; findpropstrict g; swap; callpropvoid g 1; returnvoid", "?"},
    {"c7", "getlocal_1; getlocal_2; setlocal_1; returnvalue", "?"},
    {"c8", "pushbyte 0; getlocal_1; subtract; pushbyte 0; decrement; pushbyte 1; getlocal_1; subtract_i; newarray 3; returnvalue", "?"},
    {"c9", "getlocal_1; convert_i; getlocal_1; convert_s; getlocal_1; coerce_b; getlocal_1; coerce_i; getlocal_1; coerce_d; getlocal_1; coerce_u; getlocal_1; coerce_o; getlocal_1; coerce_s; getlocal_1; coerce_a; newarray 9; returnvalue", "?"},
    {"c10", "getlocal_1; dup; getproperty x; increment; setproperty x; returnvoid", "?"},
    {"c11", "inclocal_i 1; inclocal 2; declocal 3; getlocal_1; returnvalue", "?"},
    {"c12", "findpropstrict Foo; pushbyte 1; constructprop Foo 1; returnvalue", "?"},
    {"c13", "getlex Foo; pushbyte 1; construct 1; returnvalue", "?"},
    {"c14", "pushstring \"a\"; pushbyte 1; pushstring \"b\"; pushtrue; newobject 2; returnvalue", "?"},
    {"c15", "getlocal_0; pushbyte 1; pushbyte 2; constructsuper 2; returnvoid", "?"},
    {"c16", "getlocal_0; callsupervoid m 0; getlocal_0; getsuper p; getlocal_0; getlocal_1; setsuper q; returnvalue", "?"},
    {"c17", "getlocal_1; getlocal_2; strictequals; not; getlocal_1; getlocal_2; lessthan; not; newarray 2; returnvalue", "?"},
    {"c18", "getlocal_1; typeof; getlocal_1; negate; getlocal_1; bitnot; getlocal_1; getlocal_2; urshift; newarray 4; returnvalue", "?"},
    {"c19", "getlocal_1; getlocal_2; astypelate; getlocal_1; getlocal_2; istypelate; getlocal_1; getlocal_2; instanceof; getlocal_1; getlocal_2; in; newarray 4; returnvalue", "?"},
    {"c20", "getlocal_1; deleteproperty x; returnvalue", "?"},
    {"c21", "getlocal_1; getlocal_2; getproperty []; returnvalue", "?"},
    {"c22", "getlocal_1; getlocal_2; getlocal_3; setproperty []; returnvoid", "?"},
    {"c23", "getlex flash.display:Sprite; getlocal_1; getproperty @id; newarray 2; returnvalue", "?"},
    {"c24", "getlocal_1; throw", "?"},
    {"c25", "getlex Vector; getlex int; applytype 1; pushbyte 3; construct 1; returnvalue", "?"},
    {"c26", "getlocal_1; sxi8; getlocal_1; li32; getlocal_2; getlocal_1; si8; newarray 2; returnvalue", "?"},
    {"c27", "getglobalscope; getslot 1; newactivation; pushscope; getscopeobject 0; getslot 2; newarray 2; returnvalue", "?"},
    {"c28", "getlocal_1; pushbyte 0; hasnext; getlocal_1; pushbyte 0; nextname; getlocal_1; pushbyte 0; nextvalue; newarray 3; returnvalue", "?"},
    {"c29", "debugfile \"a.as\"; debugline 3; debug 1, 2, 0, 3; bkpt; nop; label; timestamp; bkptline 4; returnvoid", "?"},
    {"c30", "getlocal_1; pushwith; getlocal_2; getproperty x; pop; popscope; returnvoid", "?"},
    {"c31", "pushnamespace \"http://x\"; getlocal_1; dxns \"ns\"; returnvalue", "?"},
    {"c32", "getlocal_1; dup; setlocal_2; getlocal_2; add; returnvalue", "?"},
    {"c33", "getlocal_0; dup; pushscope; returnvalue", "?"},
    {"c34", "findpropstrict f; getlocal_1; callproplex f 1; getlocal_1; getlocal_2; call 0; getlocal_1; pushbyte 1; callmethod 7 1; getlocal_1; callstatic 3 0; newarray 4; returnvalue", "?"},
    {"c35", "getlocal_1; pushbyte 1; pushbyte 2; pushbyte 3; getlocal_2; setlocal_1; newarray 4; returnvalue", "?"},
    {"c36", "kill 1; getlocal_1; returnvalue", "?"},
};
INSTANTIATE_TEST_SUITE_P(Statements, Evaluates, testing::ValuesIn(kStatements),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvex
