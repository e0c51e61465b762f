/*
 * Checks SourcePrinter through the src helper. Statements are joined by CRLF and indented by one
 * tab per level, with the opening brace on the head line. Expressions get parentheses from
 * precedence and associativity. The tests also cover string escaping, number spelling, event
 * handler heads, declarations of functions, classes and members, and the forms of qualified names.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/code/tree_builders.h"
#include "base/text_output_stream.h"

namespace orvex {
namespace {

using test::block;
using test::id;
using test::num;
using test::op;
using test::src;
using test::str;
using test::with;
using O = OperatorCode;

// else if and else continue on the line of the closing brace. A return of undefined prints as a
// bare return.
TEST(PrintStatements, IfElseIfElseShareLinesWithBraces) {
  StatementPtr s = block(with(makeIf(id(u"a")), makeCallStmt(u"f")), with(makeElseIf(id(u"b")), makeCallStmt(u"g")),
                         with(makeElse(), makeCallStmt(u"h"), makeReturn(makeUndefined())));
  EXPECT_EQ(src(s),
            "if (a) {\r\n\tf();\r\n} else if (b) {\r\n\tg();\r\n} else {\r\n\th();\r\n\treturn;\r\n}");
}

// Case labels sit one tab in and their bodies two. A case with no body prints only its label.
TEST(PrintStatements, SwitchIndentsCasesAndBodies) {
  StatementPtr s = with(makeSwitch(id(u"x")), with(makeCase(num(1)), makeCallStmt(u"f"), makeBreak()),
                        with(makeCase(str(u"a"))), with(makeDefault(), makeCallStmt(u"g")));
  EXPECT_EQ(src(s),
            "switch (x) {\r\n"
            "\tcase 1:\r\n\t\tf();\r\n\t\tbreak;\r\n"
            "\tcase \"a\":\r\n"
            "\tdefault:\r\n\t\tg();\r\n"
            "}");
}

// Returning undefined or null prints a bare "return;", and a var whose value is undefined has no
// initializer.
TEST(PrintStatements, SimpleStatements) {
  struct Case {
    const char* expected;
    StatementPtr statement;
  };
  // Builds either a for-in or a for-each-in over k; declare adds var.
  auto forIn = [](bool each, bool declare, OperandPtr object) {
    return each ? makeForEachIn(id(u"k"), std::move(object), declare) : makeForIn(id(u"k"), std::move(object), declare);
  };
  // The for-each object a || b is parenthesized, while the member a.b is not.
  const Case cases[] = {
      {"return;", makeReturn(makeUndefined())},
      {"return;", makeReturn(nullptr)},
      {"return x;", makeReturn(id(u"x"))},
      {"var x;", makeVarDecl(makeUndefined(), id(u"x"), nullptr)},
      {"var x:int = 3;", makeVarDecl(num(3), id(u"x"), id(u"int"))},
      {"throw e;", makeThrow(id(u"e"))},
      {"continue;", makeContinue()},
      {"a.b = c;", makeAssign(id(u"c"), op(O::Member, id(u"a"), id(u"b")))},
      {"x++;", makeExprStmt(op(O::PostIncrement, id(u"x")))},
      {"stop();", makeCallStmt(u"stop")},
      {"gotoAndPlay(2, \"s\");", makeCallStmt(u"gotoAndPlay", num(2), str(u"s"))},
      {"for (;;) {\r\n}", makeFor(nullptr, nullptr, nullptr)},
      {"for (var k in o) {\r\n}", forIn(false, true, id(u"o"))},
      {"for each (k in (a || b)) {\r\n}", forIn(true, false, op(O::LogicalOr, id(u"a"), id(u"b")))},
      {"for (k in a.b) {\r\n}", forIn(false, false, op(O::Member, id(u"a"), id(u"b")))},
      {"do  {\r\n} while(x);", makeDoWhile(id(u"x"))},
      {"while (x) {\r\n}", makeWhile(id(u"x"))},
      {"with (o) {\r\n}", makeWith(id(u"o"))},
      {"tellTarget (\"/a\") {\r\n}", makeTellTarget(str(u"/a"))},
      {"ifFrameLoaded (5) {\r\n}", makeIfFrameLoaded(num(5))},
      {"try {\r\n}", makeTry()},
      {"catch (e:Error) {\r\n}", makeCatch(id(u"e"), id(u"Error"))},
      {"finally {\r\n}", makeFinally()},
      {"label:", makeLabel(id(u"label"))},
      {"#initclip\r\n#endinitclip", makeInitClip()},
      {"package {\r\n}", makePackage(nullptr)},
      {"package a.b {\r\n}", makePackage(id(u"a.b"))},
      {"import flash.display.Sprite;", makeImport(id(u"flash.display.Sprite"))},
      {"use namespace ns;", makeUseNamespace(id(u"ns"))},
      {"[Embed(source=\"a.png\", mimeType=\"image/png\")]", makeEmbed(str(u"a.png"), str(u"image/png"))},
      {"//  some note", makeComment(u"some note")},
  };
  // src converts each statement to UTF-8 text with no trailing line break.
  for (const Case& c : cases) EXPECT_EQ(src(c.statement), c.expected);
}

TEST(PrintStatements, EmptyBlockAndNestedIndentation) {
  // A block with no children still prints both braces, on separate lines.
  EXPECT_EQ(src(with(makeWhile(makeTrue()))), "while (true) {\r\n}");
  StatementPtr s = with(makeWhile(id(u"a")), with(makeIf(id(u"b")), makeBreak()), makeCallStmt(u"f"));
  EXPECT_EQ(src(s), "while (a) {\r\n\tif (b) {\r\n\t\tbreak;\r\n\t}\r\n\tf();\r\n}");
}

TEST(PrintStatements, HandlerHeads) {
  // The head is the text up to the first " {", leaving out the body.
  auto head = [](uint32_t flags) {
    std::string text = src(makeEventHandler(flags));
    return text.substr(0, text.find(" {"));
  };
  EXPECT_EQ(head(EventFlag::Press | EventFlag::Release), "on(press, release)");
  // The key code sits in the top byte of the flags. Codes 13, 32 and 19 print as the names shown,
  // and 65 prints as the letter itself.
  EXPECT_EQ(head(EventFlag::KeyPress | (13u << 24)), "on(keyPress \"<Enter>\")");
  EXPECT_EQ(head(EventFlag::KeyPress | (32u << 24)), "on(keyPress \"<Space>\")");
  // Code 92 is the backslash, so it is escaped inside the quoted key.
  EXPECT_EQ(head(EventFlag::KeyPress | (92u << 24)), "on(keyPress \"\\\\\")");
  EXPECT_EQ(head(EventFlag::KeyPress | (65u << 24)), "on(keyPress \"A\")");
  EXPECT_EQ(head(EventFlag::KeyPress | (9u << 24)), "on(keyPress \"\t\")");
  EXPECT_EQ(head(EventFlag::RollOut | EventFlag::KeyPress | (19u << 24)), "on(rollOut, keyPress \"<Escape>\")");
  // When a clip event flag is present, the head is onClipEvent with a single event name: load,
  // unload or construct in these cases.
  EXPECT_EQ(head(EventFlag::Load | EventFlag::EnterFrame), "onClipEvent(load)");
  EXPECT_EQ(head(EventFlag::EnterFrame | EventFlag::Unload), "onClipEvent(unload)");
  EXPECT_EQ(head(EventFlag::Construct | EventFlag::Press), "onClipEvent(construct)");
  EXPECT_EQ(src(with(makeEventHandler(EventFlag::Press), makeCallStmt(u"play"))), "on(press) {\r\n\tplay();\r\n}");
}

// Defaults belong to the last parameters. Three parameters and two defaults give b = 1 and c =
// "x", and a untyped with no default.
TEST(PrintStatements, Functions) {
  auto f = std::make_unique<Function>();
  f->parameters.push_back({id(u"a"), nullptr});
  f->parameters.push_back({id(u"b"), id(u"int")});
  f->parameters.push_back({id(u"c"), id(u"String")});
  f->defaults.push_back(num(1));
  f->defaults.push_back(str(u"x"));
  // The rest parameter comes last with "..."; the return type follows " : ".
  f->restName = u"rest";
  f->returnType = id(u"void");
  f->body = block(makeCallStmt(u"trace", id(u"a")));
  EXPECT_EQ(src(makeFunctionDecl(id(u"f"), std::move(f))),
            "function f(a, b:int = 1, c:String = \"x\", ...rest) : void {\r\n\ttrace(a);\r\n}");

  auto g = std::make_unique<Function>();
  g->restName = u"args";
  // A function with no body ends its head with a semicolon instead of braces.
  EXPECT_EQ(src(makeFunctionDecl(id(u"g"), std::move(g))), "function g(...args);");

  auto h = std::make_unique<Function>();
  h->body = makeBlock();
  // A function literal with an empty body, used as the value of an assignment.
  EXPECT_EQ(src(makeAssign(makeFunctionLiteral(std::move(h)), id(u"x"))), "x = function () {\r\n};");
}

TEST(PrintStatements, ClassMembers) {
  auto access = [](AccessCode code, std::u16string_view text = u"") { return makeAccessNamespace(String(text), code); };
  auto body = [] {
    auto f = std::make_unique<Function>();
    f->body = makeBlock();
    return f;
  };
  auto noBody = [] { return std::make_unique<Function>(); };
  struct Case {
    const char* expected;
    StatementPtr statement;
  };
  // Expected order for modifiers: access name, override, final, static, const or function, and get
  // or set before the name.
  const Case cases[] = {
      {"private static const k:int = 3;",
       makeFieldDecl(access(AccessCode::Private), id(u"k"), num(3), id(u"int"), FieldFlag::Static | FieldFlag::Constant)},
      {"var v;", makeFieldDecl(nullptr, id(u"v"), nullptr, nullptr, 0)},
      {"mx_internal var v;", makeFieldDecl(access(AccessCode::Named, u"mx_internal"), id(u"v"), nullptr, nullptr, 0)},
      {"public override final function get x() : Number {\r\n}",
       [&] {
         auto f = body();
         f->returnType = id(u"Number");
         return makeMethodDecl(access(AccessCode::Public), id(u"x"), std::move(f),
                               MethodFlag::Override | MethodFlag::Final | MethodFlag::Getter);
       }()},
      {"function set y();", makeMethodDecl(access(AccessCode::Public), id(u"y"), noBody(), MethodFlag::Setter)},
      {"ns function z();", makeMethodDecl(access(AccessCode::Named, u"ns"), id(u"z"), noBody(), 0)},
      {"protected static function s() {\r\n}",
       makeMethodDecl(access(AccessCode::Protected), id(u"s"), body(), MethodFlag::Static)},
      {"internal namespace ns = \"http://x\";",
       makeNamespaceDecl(access(AccessCode::Internal), id(u"ns"), makeNamespaceLiteral(u"http://x"))},
  };
  for (const Case& c : cases) EXPECT_EQ(src(c.statement), c.expected);
}

TEST(PrintStatements, ClassHeads) {
  auto interfaces = [](int n) {
    auto list = std::make_unique<OperandList>();
    for (int i = 0; i < n; ++i) list->items.push_back(id(i ? u"J" : u"I"));
    return list;
  };
  auto head = [](StatementPtr s) {
    std::string text = src(s);
    return text.substr(0, text.find(" {"));
  };
  auto pub = [] { return makeAccessNamespace(u"", AccessCode::Public); };
  // A class lists its superclass after extends and its interfaces after implements.
  EXPECT_EQ(head(makeClassDecl(pub(), id(u"A"), id(u"B"), interfaces(2), ClassFlag::Dynamic | ClassFlag::Final)),
            "public dynamic final class A extends B implements I, J");
  EXPECT_EQ(head(makeClassDecl(pub(), id(u"A"), nullptr, interfaces(0), 0)), "public class A");
  // An interface head puts the superclass, when present, ahead of the listed interfaces after
  // extends, with no implements.
  EXPECT_EQ(head(makeClassDecl(pub(), id(u"I"), nullptr, interfaces(2), ClassFlag::Interface)),
            "public interface I extends I, J");
  EXPECT_EQ(head(makeClassDecl(nullptr, id(u"I"), id(u"B"), interfaces(1), ClassFlag::Interface)),
            "interface I extends B, I");
  StatementPtr klass = with(makeClassDecl(pub(), id(u"A"), nullptr, nullptr, 0),
                            makeFieldDecl(nullptr, id(u"x"), nullptr, nullptr, 0));
  // Nesting adds one tab per level: a class inside a package and a field inside the class.
  EXPECT_EQ(src(with(makePackage(nullptr), std::move(klass))), "package {\r\n\tpublic class A {\r\n\t\tvar x;\r\n\t}\r\n}");
}

TEST(PrintOperands, ConstantsAndStrings) {
  EXPECT_EQ(src(makeUndefined()), "undefined");
  EXPECT_EQ(src(makeNull()), "null");
  EXPECT_EQ(src(makeNaN()), "NaN");
  EXPECT_EQ(src(makeDouble(0.1)), "0.1");
  EXPECT_EQ(src(makeDouble(0.5)), "0.5");
  EXPECT_EQ(src(makeDouble(1.0 / 3)), "0.3333333333333333");
  EXPECT_EQ(src(makeFloat(0.25f)), "0.25");
  EXPECT_EQ(src(makeDouble(NAN)), "NaN");
  EXPECT_EQ(src(makeFloat(-INFINITY)), "-Infinity");
  EXPECT_EQ(src(makeInteger(-7)), "-7");
  EXPECT_EQ(src(makeByte(static_cast<int8_t>(0xFF))), "-1");
  EXPECT_EQ(src(makeUnsignedInteger(4294967295u)), "4294967295");
  // A temporary prints as __u followed by its number.
  EXPECT_EQ(src(makeTemporary(3)), "__u3");
  // The quote, backslash and control characters get backslash escapes.
  EXPECT_EQ(src(str(u"a\"b\\c\n")), "\"a\\\"b\\\\c\\n\"");
  EXPECT_EQ(src(str(u"\b\t\f\r'")), "\"\\b\\t\\f\\r\\'\"");
  EXPECT_EQ(src(str(u"\u00e9\U0001F600")), "\"\u00e9\U0001F600\"");
  // What an XML file cannot carry is spelled out, so the value survives.
  EXPECT_EQ(src(str(std::u16string_view(u"a\0b\x1f\uFFFE\xD800z", 7))), "\"a\\u0000b\\u001F\\uFFFE\\uD800z\"");
  // So are the line and paragraph separators, which would end the line.
  EXPECT_EQ(src(str(u"a\u2028b\u2029c")), "\"a\\u2028b\\u2029c\"");
  // A namespace literal prints as a quoted string.
  EXPECT_EQ(src(makeNamespaceLiteral(u"http://a")), "\"http://a\"");
}

TEST(PrintOperands, LiteralsAndCalls) {
  auto object = std::make_unique<Object>();
  object->entries.push_back({id(u"a"), num(1)});
  object->entries.push_back({str(u"b"), makeTrue()});
  // An identifier key prints bare and a string key prints quoted.
  EXPECT_EQ(src(makeObjectLiteral(std::move(object))), "{a: 1, \"b\": true}");
  EXPECT_EQ(src(makeObjectLiteral(std::make_unique<Object>())), "{}");
  auto list = std::make_unique<OperandList>();
  list->items.push_back(num(1));
  list->items.push_back(makeNull());
  EXPECT_EQ(src(makeArrayLiteral(std::move(list))), "[1, null]");

  auto conditionalCall = std::make_unique<CallNode>();
  conditionalCall->callee = op(O::Conditional, id(u"c"), id(u"f"), id(u"g"));
  conditionalCall->arguments.push_back(id(u"x"));
  // A conditional callee is parenthesized before the argument list.
  EXPECT_EQ(src(makeCall(std::move(conditionalCall))), "(c ? f : g)(x)");
  std::vector<OperandPtr> args;
  args.push_back(id(u"x"));
  EXPECT_EQ(src(makeCall(op(O::Member, id(u"a"), id(u"f")), std::move(args))), "a.f(x)");
  // A new expression used as a callee is parenthesized too.
  EXPECT_EQ(src(makeCall(op(O::New, id(u"A")), {})), "(new A)()");
}

// Subtraction groups left, so only a right-hand subtraction needs parentheses. Assignment and
// conditional group right. A conditional needs parentheses as a condition but not as a branch.
TEST(PrintOperands, Parentheses) {
  auto a = [] { return id(u"a"); };
  auto b = [] { return id(u"b"); };
  auto c = [] { return id(u"c"); };
  struct Case {
    const char* expected;
    OperandPtr operand;
  };
  // A Cast prints like a call, a(b + c), and a QualifiedName as a:b.
  const Case cases[] = {
      {"(a + b) * c", op(O::Multiply, op(O::Add, a(), b()), c())},
      {"a * (b + c)", op(O::Multiply, a(), op(O::Add, b(), c()))},
      {"a - (b - c)", op(O::Subtract, a(), op(O::Subtract, b(), c()))},
      {"a - b - c", op(O::Subtract, op(O::Subtract, a(), b()), c())},
      {"a = b = c", op(O::Assign, a(), op(O::Assign, b(), c()))},
      {"a && b || c", op(O::LogicalOr, op(O::LogicalAnd, a(), b()), c())},
      {"a && (b || c)", op(O::LogicalAnd, a(), op(O::LogicalOr, b(), c()))},
      {"a ? b ? c : a : b ? c : a", op(O::Conditional, a(), op(O::Conditional, b(), c(), a()), op(O::Conditional, b(), c(), a()))},
      {"(a = b) ? c : a", op(O::Conditional, op(O::Assign, a(), b()), c(), a())},
      {"(a ? b : c) ? a : b", op(O::Conditional, op(O::Conditional, a(), b(), c()), a(), b())},
      {"!(a + b)", op(O::Not, op(O::Add, a(), b()))},
      {"!a.b", op(O::Not, op(O::Member, a(), b()))},
      {"-(a + b)", op(O::Negate, op(O::Add, a(), b()))},
      {"typeof a", op(O::TypeOf, a())},
      {"delete a.b", op(O::Delete, op(O::Member, a(), b()))},
      {"new a.b", op(O::New, op(O::Member, a(), b()))},
      {"(a + b)++", op(O::PostIncrement, op(O::Add, a(), b()))},
      {"(a + b).c", op(O::Member, op(O::Add, a(), b()), c())},
      {"a[b + c]", op(O::Index, a(), op(O::Add, b(), c()))},
      {"a(b + c)", op(O::Cast, a(), op(O::Add, b(), c()))},
      {"a:b", op(O::QualifiedName, a(), b())},
      {"a instanceof b", op(O::InstanceOf, a(), b())},
      {"a >>>= b", op(O::UnsignedShiftRightAssign, a(), b())},
  };
  for (const Case& c : cases) EXPECT_EQ(src(c.operand), c.expected);
}

// A space goes between signs that would otherwise read as -- or ++. Unlike signs such as -+ touch.
TEST(PrintOperands, SignsNeverMergeIntoIncrements) {
  EXPECT_EQ(src(op(O::Negate, op(O::Negate, id(u"x")))), "- -x");
  EXPECT_EQ(src(op(O::Negate, makeInteger(-5))), "- -5");
  EXPECT_EQ(src(op(O::UnaryPlus, op(O::PreIncrement, id(u"x")))), "+ ++x");
  EXPECT_EQ(src(op(O::Negate, op(O::UnaryPlus, id(u"x")))), "-+x");
  // A negative literal after binary minus also gets a space.
  EXPECT_EQ(src(op(O::Subtract, id(u"a"), makeDouble(-1.5))), "a - -1.5");
}

TEST(PrintOperands, Multinames) {
  struct Shape {
    int32_t flags;
    bool object;
    int ns;  // 0 none, 1 public, 2 named "ns", 3 an identifier
    bool typeArgument;
  };
  auto make = [](const Shape& shape) {
    auto m = std::make_unique<Multiname>();
    // In these cases flag 2 adds @, flag 4 puts the name in brackets and 6 does both.
    m->flags = shape.flags;
    if (shape.object) m->object = id(u"o");
    if (shape.ns == 1) m->ns = makeAccessNamespace(u"", AccessCode::Public);
    if (shape.ns == 2) m->ns = makeAccessNamespace(u"ns", AccessCode::Named);
    if (shape.ns == 3) m->ns = id(u"q");
    m->name = id(u"n");
    if (shape.typeArgument) {
      m->typeArguments = std::make_unique<OperandList>();
      m->typeArguments->items.push_back(id(u"int"));
    }
    return makeMultinameRef(std::move(m));
  };
  struct Case {
    const char* expected;
    Shape shape;
  };
  // A public namespace prints nothing. A named one prints ns::. An identifier namespace prints as
  // q.n without an object and as o.q::n with one.
  const Case cases[] = {
      {"n", {0, false, 0, false}},        {"o.n", {0, true, 0, false}},     {"o.n", {0, true, 1, false}},
      {"o.@n", {2, true, 0, false}},      {"o[n]", {4, true, 0, false}},    {"o.@[n]", {6, true, 0, false}},
      {"o.ns::n", {0, true, 2, false}},   {"ns::n", {0, false, 2, false}},  {"q.n", {0, false, 3, false}},
      {"o.q::n", {0, true, 3, false}},    {"@n", {2, false, 0, false}},     {"n.<int>", {0, false, 0, true}},
      {"[n]", {4, false, 0, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(src(make(c.shape)), c.expected);

  // An operator object is parenthesized before the dot.
  auto wrapped = std::make_unique<Multiname>();
  wrapped->object = op(O::Add, id(u"a"), id(u"b"));
  wrapped->name = id(u"n");
  EXPECT_EQ(src(makeMultinameRef(std::move(wrapped))), "(a + b).n");
}

TEST(Printer, WritesThroughTheStreamWithIndentation) {
  StringOutputStream out;
  SourcePrinter printer(out);
  StatementPtr body = with(makeIf(id(u"a")), makeBreak());
  // printChildren prints only the block's children, without braces, separated by CRLF and with no
  // line break at the end.
  printer.printChildren(*block(std::move(body), makeCallStmt(u"f")));
  EXPECT_EQ(out.text().toUtf8(), "if (a) {\r\n\tbreak;\r\n}\r\nf();");
}

}  // namespace
}  // namespace orvex
