// ABC blocks into class files: packages, imports, class headers, members
// in their order with the values the initialisers give them, private
// definitions after the package, and names that would not parse or would
// leave the script folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "as3/abc_file.h"
#include "as3/decompiler.h"
#include "code/source_printer.h"
#include "tests/as3/method_text.h"
#include "tests/support/abc_builder.h"

namespace orvex {
namespace {

using test::AbcBuilder;

struct Files {
  std::vector<std::string> names;  // package.Class
  std::vector<std::string> texts;
  std::vector<std::string> warnings;
};

Files decompile(const AbcBuilder& b) {
  Files out;
  as3::AbcFile file;
  if (!file.read(b.build())) {
    ADD_FAILURE() << "block not read";
    return out;
  }
  as3::Decompiler decompiler(file, u"block", [&out](String text) { out.warnings.push_back(text.toUtf8()); });
  for (const auto& f : decompiler.decompileScripts()) {
    // The package and its dot are added only when the package is not empty. So com.game's Hero
    // gives "com.game.Hero", while a script with no package gives just its class name, as
    // "script1" below.
    out.names.push_back((f->packageName.empty() ? String() : f->packageName + u".").toUtf8() + f->className.toUtf8());
    out.texts.push_back(test::lines(printSource(*f->root)));
  }
  return out;
}

// A trait whose slot fields are all zero and which has no metadata; index is what names the method
// or class for method, getter and class traits. Callers set typeName afterwards when the printed
// member needs a type.
AbcBuilder::Trait trait(uint32_t name, uint8_t kind, uint32_t index = 0) {
  return {.name = name, .kind = kind, .slotId = 0, .typeName = 0, .valueIndex = 0, .valueKind = 0, .index = index,
          .metadata = {}};
}

// Two classes sit in one script, but only the one with a package name becomes a file. Helper,
// whose name sits in a namespace, is printed after the package's closing brace without an access
// keyword.
TEST(ClassFiles, ClassMembersInitialValuesAndPrivateClasses) {
  AbcBuilder b;
  // One empty method serves as Helper's constructor and class initialiser and as the script's
  // initialiser, so none of them adds text.
  const uint32_t plain = b.methodWithCode("returnvoid");
  // Fields set before the super call are initial values; after it, code.
  const uint32_t ctor = b.methodWithCode(
      "getlocal_0; pushscope; getlocal_0; pushbyte 5; initproperty hp; getlocal_0; constructsuper 0; "
      "getlocal_0; pushbyte 1; setproperty level; returnvoid");
  // A static constant set by the class initialiser.
  const uint32_t cinit = b.methodWithCode("getlocal_0; pushscope; findproperty MAX; pushbyte 9; initproperty MAX; "
                                          "returnvoid");
  // Two typed parameters with one default. The default goes to the last parameter, so the output
  // reads __arg1:int, __arg2:String = "x", followed by ...rest from the flag.
  AbcBuilder::Method signature;
  signature.paramTypes = {b.qname("int"), b.qname("String")};
  signature.returnType = b.qname("void");
  signature.options = {{b.string("x"), 0x01}};
  signature.flags = 0x04;  // rest
  // The body returns register 1 although the return type is void, and the expected text keeps it
  // as return __arg1.
  const uint32_t move = b.methodWithCode("getlocal_1; returnvalue", signature, {});
  AbcBuilder::Method getterSignature;
  getterSignature.returnType = b.qname("int");
  const uint32_t getter = b.methodWithCode("getlocal_0; getproperty hp; returnvalue", getterSignature, {});

  // hp is typed and gets 5 before the super call, so it prints as hp:int = 5. level is untyped and
  // set only after super, so it stays a bare declaration and its assignment stays in the
  // constructor.
  AbcBuilder::Trait hp = trait(b.qname("hp"), 0x00);
  hp.typeName = b.qname("int");
  AbcBuilder::Trait level = trait(b.qname("level"), 0x00);
  // MAX's name sits in a namespace with an empty name. The expected text shows it as a private
  // static const holding the 9 its class initialiser stores.
  AbcBuilder::Trait max = trait(b.multiname(0x07, b.ns(0x05, ""), b.string("MAX")), 0x06);
  max.typeName = b.qname("int");
  // The traits are listed as move, level, health, hp, but the output groups them: instance
  // variables in trait order (level, hp), then the static constant, the constructor, and then the
  // method and getter in trait order.
  const uint32_t hero = b.addClass({.name = b.qname("Hero", "com.game"),
                                    .superName = b.qname("Sprite", "flash.display"),
                                    .flags = 0x01 | 0x02,
                                    .protectedNs = 0,
                                    .interfaces = {b.qname("IEventDispatcher", "flash.events")},
                                    .iinit = ctor,
                                    .traits = {trait(b.qname("move"), 0x01, move), level,
                                               trait(b.qname("health"), 0x02, getter), hp}},
                                   {.cinit = cinit, .traits = {max}});
  // Helper's name is in a namespace named "x" rather than a package, which keeps it out of the
  // name list and places it after the package block.
  const uint32_t helper = b.addClass({.name = b.multiname(0x07, b.ns(0x05, "x"), b.string("Helper")),
                                      .superName = b.qname("Object"),
                                      .flags = 0x01,
                                      .protectedNs = 0,
                                      .interfaces = {},
                                      .iinit = plain,
                                      .traits = {}},
                                     {.cinit = plain, .traits = {}});
  b.script({.init = plain,
            .traits = {trait(b.qname("Hero", "com.game"), 0x04, hero),
                       trait(b.multiname(0x07, b.ns(0x05, "x"), b.string("Helper")), 0x04, helper)}});
  const Files files = decompile(b);
  // There are two class traits but only one file name: the private Helper goes into Hero's file
  // instead of getting one of its own.
  ASSERT_EQ(files.names, std::vector<std::string>{"com.game.Hero"});
  EXPECT_EQ(files.texts[0],
            "package com.game {\n"
            "\timport flash.display.Sprite;\n"
            "\timport flash.events.IEventDispatcher;\n"
            "\tpublic final class Hero extends Sprite implements IEventDispatcher {\n"
            "\t\tpublic var level;\n"
            "\t\tpublic var hp:int = 5;\n"
            "\t\tprivate static const MAX:int = 9;\n"
            "\t\tpublic function Hero() {\n"
            "\t\t\tsuper();\n"
            "\t\t\tthis.level = 1;\n"
            "\t\t}\n"
            "\t\tpublic function move(__arg1:int, __arg2:String = \"x\", ...rest) : void {\n"
            "\t\t\treturn __arg1;\n"
            "\t\t}\n"
            "\t\tpublic function get health() : int {\n"
            "\t\t\treturn this.hp;\n"
            "\t\t}\n"
            "\t}\n"
            "}\n"
            "class Helper {\n"
            "}");
  EXPECT_TRUE(files.warnings.empty());
}

// Names that are reserved words, hold characters not allowed in names, or climb out of the folder
// are mangled. Failing bodies become comments with warnings, and a script with only private
// definitions still gets a file.
TEST(ClassFiles, FailingMembersOddNamesAndScriptsWithoutPublicDefinitions) {
  AbcBuilder b;
  const uint32_t plain = b.methodWithCode("returnvoid");
  // A single raw byte that does not decode as an instruction. It is used both as a method body and
  // as a class initialiser, which gives the two warnings counted below.
  const uint32_t broken = b.methodWithCode(".bytes FF");
  // A class named by a reserved word in a package whose name climbs out of
  // the folder, with a method that cannot be decompiled.
  const uint32_t odd = b.addClass({.name = b.qname("if", "../up"),
                                   .superName = b.qname("Object"),
                                   .flags = 0x01,
                                   .protectedNs = 0,
                                   .interfaces = {},
                                   .iinit = plain,
                                   .traits = {trait(b.qname("a-b"), 0x01, broken)}},
                                  {.cinit = broken, .traits = {}});
  b.script({.init = plain, .traits = {trait(b.qname("if", "../up"), 0x04, odd)}});
  // A script that declares only private definitions keeps its code.
  const uint32_t init = b.methodWithCode("findpropstrict trace; pushstring \"hi\"; callpropvoid trace 1; returnvoid");
  // The second script declares only a private variable and calls trace in its initialiser. With no
  // public definition it is named script1, and both the variable and the call are kept after an
  // empty package.
  b.script({.init = init, .traits = {trait(b.multiname(0x07, b.ns(0x05, ""), b.string("v")), 0x00)}});
  const Files files = decompile(b);
  // Each dotted part is mangled on its own. "../up" splits into "", "" and "/up", and empty parts
  // become "__". A part with a character not allowed in a name gets a "__" prefix, and the
  // character is written as $ plus four hex digits ("/" as $002F). The reserved word "if" becomes
  // "__if".
  ASSERT_EQ(files.names, (std::vector<std::string>{"__.__.__$002Fup.__if", "script1"}));
  EXPECT_NE(files.texts[0].find("package __.__.__$002Fup {\n\tpublic class __if {"), std::string::npos);
  // The broken method keeps its declaration under the mangled name __a$002Db, and its body is a
  // comment. It is method 1 because plain was added first, as method 0.
  EXPECT_NE(files.texts[0].find("public function __a$002Db() {\n\t\t\t//  method 1 could not be decompiled"),
            std::string::npos);
  EXPECT_EQ(files.warnings.size(), 2u);  // the method and the class initialiser
  // The expected text is an empty package block, the private variable after it, and then the
  // initialiser's code as top-level statements.
  EXPECT_EQ(files.texts[1], "package {\n}\nvar v;\ntrace(\"hi\");");
}

// Method bodies after the clean-up passes.
struct CleanCase {
  // The suffix of the generated test name, so each case's name must be unique and made only of
  // identifier characters.
  const char* name;
  const char* assembly;
  const char* source;
};

class CleanBodies : public testing::TestWithParam<CleanCase> {};

// Three untyped parameters make registers 1 to 3 print as __arg1 to __arg3. So register 4 and up
// are the temporaries named __u1, __u2 and so on in the expected sources.
TEST_P(CleanBodies, ReadLikeSource) {
  AbcBuilder b;
  AbcBuilder::Method signature;
  signature.paramTypes = {0, 0, 0};
  const uint32_t method = b.methodWithCode(GetParam().assembly, signature, {});
  as3::AbcFile file;
  ASSERT_TRUE(file.read(b.build()));
  EXPECT_EQ(test::lines(as3::printMethodBody(file, method, {}, true)), GetParam().source);
}

// Each case shows one pass. A temporary read once is folded into its use. One read twice keeps a
// var declaration whose type, String, comes from coerce_s. A counted loop that jumps to its test
// becomes a for. A hasnext2 loop over registers 6 and 5 becomes a for-in whose variable is
// register 4, __u1, where nextname's result is stored.
const CleanCase kCleanCases[] = {
    {"WithBlock", "getlocal_1; pushwith; findpropstrict f; callpropvoid f 0; popscope; returnvoid",
     "with (__arg1) {\n\tf();\n}"},
    {"TemporariesFoldIntoTheirOneUse",
     "findpropstrict f; callproperty f 0; setlocal 4; findpropstrict g; getlocal 4; callpropvoid g 1; returnvoid",
     "g(f());"},
    {"TemporaryReadTwiceIsDeclaredWithItsType",
     "findpropstrict f; callproperty f 0; coerce_s; setlocal 4; findpropstrict g; getlocal 4; getlocal 4; "
     "callpropvoid g 2; returnvoid",
     "var __u1:String = f();\ng(__u1, __u1);"},
    {"WhileBecomesFor",
     "pushbyte 0; setlocal 4; jump C; B: label; findpropstrict f; callpropvoid f 0; getlocal 4; increment_i; "
     "setlocal 4; C: getlocal 4; getlocal_1; iflt B; returnvoid",
     "for (var __u1 = 0; __u1 < __arg1; __u1++) {\n\tf();\n}"},
    {"ForIn",
     "pushbyte 0; setlocal 5; getlocal_1; coerce_a; setlocal 6; jump C; B: label; getlocal 6; getlocal 5; "
     "nextname; setlocal 4; findpropstrict f; getlocal 4; callpropvoid f 1; C: hasnext2 6 5; iftrue B; "
     "returnvoid",
     "for (var __u1 in __arg1) {\n\tf(__u1);\n}"},
};

// The test name comes from CleanCase::name, so each case is reported as
// Passes/CleanBodies.ReadLikeSource/<name>.
INSTANTIATE_TEST_SUITE_P(Passes, CleanBodies, testing::ValuesIn(kCleanCases),
                         [](const testing::TestParamInfo<CleanCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvex
