/*
 * Checks the operand tree API through the shared test builders. Covered are: op's folding and
 * negation, negate returning a copy, find's report of how early an operand is evaluated,
 * structural equals with a numeric tolerance, count and collect in tree order, side-effect
 * detection, constant conversions, in-place rewriting and deep cloning.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/code/tree_builders.h"

namespace orvex {
namespace {

using test::id;
using test::num;
using test::op;
using test::src;
using O = OperatorCode;

// Not over a boolean constant folds to the opposite constant. Over a comparison it flips the
// comparison, and over another Not the two cancel. Over anything else, such as &&, it wraps the
// operand in !( ).
TEST(MakeOperator, NotFoldsConstantsAndNegatesOperators) {
  EXPECT_TRUE(op(O::Not, makeTrue())->is(OperandKind::False));
  EXPECT_TRUE(op(O::Not, makeFalse())->is(OperandKind::True));
  EXPECT_EQ(src(op(O::Not, op(O::Less, id(u"x"), id(u"y")))), "x >= y");
  EXPECT_EQ(src(op(O::Not, op(O::GreaterEqual, id(u"x"), id(u"y")))), "x < y");
  EXPECT_EQ(src(op(O::Not, op(O::Greater, id(u"x"), id(u"y")))), "x <= y");
  EXPECT_EQ(src(op(O::Not, op(O::StrictEqual, id(u"x"), id(u"y")))), "x !== y");
  EXPECT_EQ(src(op(O::Not, op(O::NotEqual, id(u"x"), id(u"y")))), "x == y");
  EXPECT_EQ(src(op(O::Not, op(O::Not, id(u"x")))), "x");
  EXPECT_EQ(src(op(O::Not, op(O::LogicalAnd, id(u"a"), id(u"b")))), "!(a && b)");
  EXPECT_EQ(src(op(O::Not, id(u"x"))), "!x");
}

// A flipped comparison is a new node and gets position -1. A double negation returns the inner
// operand itself, which keeps its own position.
TEST(MakeOperator, NotOfAnOperatorStartsWithoutPosition) {
  OperandPtr less = op(O::Less, id(u"x"), id(u"y"));
  less->position = 7;
  OperandPtr negated = op(O::Not, std::move(less));
  EXPECT_EQ(negated->position, -1);
  // The operand of a double negation is the original node and keeps it.
  OperandPtr x = id(u"x");
  x->position = 3;
  EXPECT_EQ(op(O::Not, op(O::Not, std::move(x)))->position, 3);
}

// Subtracting from integer 0, double 0.0, undefined or false becomes a Negate node. A left side of
// 1 or the string "0" keeps the subtraction.
TEST(MakeOperator, ZeroMinusBecomesUnaryMinus) {
  EXPECT_EQ(src(op(O::Subtract, num(0), id(u"x"))), "-x");
  EXPECT_EQ(src(op(O::Subtract, makeDouble(0.0), id(u"x"))), "-x");
  EXPECT_EQ(src(op(O::Subtract, makeUndefined(), id(u"x"))), "-x");
  EXPECT_EQ(src(op(O::Subtract, makeFalse(), id(u"x"))), "-x");
  EXPECT_TRUE(op(O::Subtract, num(0), id(u"x"))->isOperator(O::Negate));
  EXPECT_EQ(src(op(O::Subtract, num(1), id(u"x"))), "1 - x");
  EXPECT_EQ(src(op(O::Subtract, test::str(u"0"), id(u"x"))), "\"0\" - x");
}

// negate leaves the original tree alone and returns a fresh one whose operands are separate
// copies, as the pointer check shows.
TEST(Negate, LeavesTheNodeAndReturnsACopy) {
  OperandPtr cmp = op(O::Equal, id(u"a"), num(1));
  OperandPtr neg = cmp->operatorNode()->negate();
  EXPECT_EQ(src(neg), "a != 1");
  EXPECT_EQ(src(cmp), "a == 1");
  EXPECT_NE(neg->operatorNode()->a.get(), cmp->operatorNode()->a.get());
  OperandPtr sum = op(O::Add, id(u"a"), id(u"b"));
  EXPECT_EQ(src(sum->operatorNode()->negate()), "!(a + b)");
  OperandPtr notX = op(O::Not, id(u"x"));
  EXPECT_EQ(src(notX->operatorNode()->negate()), "x");
}

// f(g(), t) and friends: how early t is evaluated.
TEST(Find, ReportsWhetherSomethingRunsBefore) {
  // The operand being searched for; find compares structurally, so each case builds its own t.
  const OperandPtr t = id(u"t");
  struct Case {
    const char* what;
    OperandPtr expr;
    int expected;
  };
  // Expected values: 0 when t is reached before anything else can run, and 1 when a call,
  // increment or condition comes first. -1 when t is not searched or not present.
  Case cases[] = {
      {"t itself", id(u"t"), 0},
      {"f(g(), t)", makeCall(u"f", makeCall(u"g"), id(u"t")), 1},
      {"f(1, t)", makeCall(u"f", num(1), id(u"t")), 0},
      {"c ? t : 0", op(O::Conditional, id(u"c"), id(u"t"), num(0)), 1},
      {"t ? c : 0", op(O::Conditional, id(u"t"), id(u"c"), num(0)), 0},
      {"t && c", op(O::LogicalAnd, id(u"t"), id(u"c")), 0},
      {"c || t", op(O::LogicalOr, id(u"c"), id(u"t")), 1},
      {"a + b", op(O::Add, id(u"a"), id(u"b")), -1},
      {"x++ + t", op(O::Add, op(O::PostIncrement, id(u"x")), id(u"t")), 1},
      {"(a + b) * t", op(O::Multiply, op(O::Add, id(u"a"), id(u"b")), id(u"t")), 0},
      {"[1, t]", nullptr, 0},
      {"{t: 1}", nullptr, -1},
  };
  // The literal cases need built lists, so they are filled in here. Indices 10 and 11 are the "[1,
  // t]" and "{t: 1}" rows.
  auto array = std::make_unique<OperandList>();
  array->items.push_back(num(1));
  array->items.push_back(id(u"t"));
  cases[10].expr = makeArrayLiteral(std::move(array));
  auto object = std::make_unique<Object>();
  object->entries.push_back({id(u"t"), num(1)});  // keys are not evaluated
  cases[11].expr = makeObjectLiteral(std::move(object));
  for (const Case& c : cases) EXPECT_EQ(c.expr->find(*t), c.expected) << c.what;

  // The body uses t, yet find reports -1 because bodies are skipped.
  auto f = std::make_unique<Function>();
  f->body = test::block(makeExprStmt(id(u"t")));
  EXPECT_EQ(makeFunctionLiteral(std::move(f))->find(*t), -1) << "function bodies are not searched";
}

// The object is searched before the name, and the namespace is not searched at all.
TEST(Find, MultinameSearchesObjectThenName) {
  const OperandPtr t = id(u"t");
  auto name = std::make_unique<Multiname>();
  name->object = makeCall(u"f");
  name->ns = id(u"t");  // not searched
  name->name = id(u"t");
  OperandPtr ref = makeMultinameRef(std::move(name));
  // The call f() in the object runs before the name t, so t is reported as late.
  EXPECT_EQ(ref->find(*t), 1);
  ref->multiname()->object = id(u"o");
  EXPECT_EQ(ref->find(*t), 0);
  ref->multiname()->name = id(u"n");
  EXPECT_EQ(ref->find(*t), -1);
}

// The make functions take the value before the target or name: makeAssign(value, target) prints as
// "target = value".
TEST(Find, StatementLevel) {
  const OperandPtr t = id(u"t");
  // target evaluated before value; a value found after a target with side
  // effects counts as late.
  EXPECT_EQ(makeAssign(id(u"t"), id(u"x"))->find(*t), 0);
  // The target f()[k] contains a call that runs before the value t, so the result is 1.
  EXPECT_EQ(makeAssign(id(u"t"), op(O::Index, makeCall(u"f"), id(u"k")))->find(*t), 1);
  EXPECT_EQ(makeAssign(id(u"v"), op(O::Index, id(u"t"), id(u"k")))->find(*t), 0);
  EXPECT_EQ(makeCallStmt(u"f", makeCall(u"g"), id(u"t"))->find(*t), 1);
  EXPECT_EQ(makeReturn(id(u"t"))->find(*t), 0);
  EXPECT_EQ(makeVarDecl(id(u"t"), id(u"v"), nullptr)->find(*t), 0);
  // The declared name t is not searched; only the value is.
  EXPECT_EQ(makeVarDecl(nullptr, id(u"t"), nullptr)->find(*t), -1);
  // The loop variable is not searched, but the object iterated is.
  EXPECT_EQ(makeForIn(id(u"t"), id(u"o"), false)->find(*t), -1);
  EXPECT_EQ(makeForIn(id(u"k"), id(u"t"), false)->find(*t), 0);
  EXPECT_EQ(makeFieldDecl(nullptr, id(u"f"), id(u"t"), nullptr, 0)->find(*t), 0);
  EXPECT_EQ(makeCatch(id(u"t"), nullptr)->find(*t), -1);
  EXPECT_EQ(makeBreak()->find(*t), -1);
}

// Doubles compare within a small tolerance: 1.0 equals 1.0000005 but not 1.00001.
TEST(Equals, ComparesStructureWithTolerance) {
  EXPECT_TRUE(makeDouble(1.0)->equals(*makeDouble(1.0000005)));
  EXPECT_FALSE(makeDouble(1.0)->equals(*makeDouble(1.00001)));
  EXPECT_TRUE(makeFloat(1.0f)->equals(*makeFloat(1.0000005f)));
  // A NaN double never equals another, while two NaN-kind nodes do.
  EXPECT_FALSE(makeDouble(NAN)->equals(*makeDouble(NAN)));
  // Different constant kinds differ even when they hold the same value.
  EXPECT_FALSE(makeDouble(1.0)->equals(*makeInteger(1)));
  // The identifier role is ignored, but letter case is not.
  EXPECT_TRUE(makeIdentifier(u"a", NameRole::LocalName)->equals(*makeIdentifier(u"a", NameRole::PropertyName)));
  EXPECT_FALSE(id(u"a")->equals(*id(u"A")));
  EXPECT_TRUE(makeNaN()->equals(*makeNaN()));
  EXPECT_TRUE(makeByte(-1)->equals(*makeByte(-1)));
  // Two access namespaces with the same empty text compare equal despite different access codes.
  EXPECT_TRUE(makeAccessNamespace(u"", AccessCode::Public)->equals(*makeAccessNamespace(u"", AccessCode::Private)));

  // Operator code, call argument count and every argument value must all match.
  EXPECT_TRUE(op(O::Add, id(u"a"), makeCall(u"f", num(1)))->equals(*op(O::Add, id(u"a"), makeCall(u"f", num(1)))));
  EXPECT_FALSE(op(O::Add, id(u"a"), makeCall(u"f", num(1)))->equals(*op(O::Add, id(u"a"), makeCall(u"f", num(2)))));
  EXPECT_FALSE(makeCall(u"f", num(1))->equals(*makeCall(u"f", num(1), num(2))));
  EXPECT_FALSE(op(O::Add, id(u"a"), id(u"b"))->equals(*op(O::Subtract, id(u"a"), id(u"b"))));

  // Function literals are the same when their bodies come from the same code.
  auto literal = [](int32_t begin, int32_t end, bool body) {
    auto f = std::make_unique<Function>();
    if (body) {
      f->body = makeBlock();
      f->body->begin = begin;
      f->body->end = end;
    }
    return makeFunctionLiteral(std::move(f));
  };
  // Literals with bodies compare by the bodies' code ranges alone. Literals without a body never
  // compare equal, even to one of the same shape.
  EXPECT_TRUE(literal(3, 9, true)->equals(*literal(3, 9, true)));
  EXPECT_FALSE(literal(3, 9, true)->equals(*literal(3, 10, true)));
  EXPECT_FALSE(literal(0, 0, false)->equals(*literal(0, 0, false)));
}

// The flags are ignored, but having type arguments or not makes a difference.
TEST(Equals, MultinamesIgnoreFlags) {
  auto make = [](int32_t flags, bool typeArgs) {
    auto m = std::make_unique<Multiname>();
    m->flags = flags;
    m->name = id(u"x");
    if (typeArgs) {
      m->typeArguments = std::make_unique<OperandList>();
      m->typeArguments->items.push_back(id(u"int"));
    }
    return makeMultinameRef(std::move(m));
  };
  EXPECT_TRUE(make(0, false)->equals(*make(2, false)));
  EXPECT_FALSE(make(0, false)->equals(*make(0, true)));
  EXPECT_TRUE(make(4, true)->equals(*make(0, true)));
}

TEST(CountAndCollect, VisitInTreeOrder) {
  // f(a, a + b)[a]
  OperandPtr e = op(O::Index, makeCall(u"f", id(u"a"), op(O::Add, id(u"a"), id(u"b"))), id(u"a"));
  // count also matches a compound subtree such as a + b, by structure.
  EXPECT_EQ(e->count(*id(u"a")), 3);
  EXPECT_EQ(e->count(*op(O::Add, id(u"a"), id(u"b"))), 1);
  EXPECT_EQ(e->count(*id(u"z")), 0);
  std::vector<Operand*> found;
  // Pre-order visit: a call comes before its callee, and the callee before its arguments.
  e->collect(maskOf(OperandKind::Identifier, OperandKind::Call), found);
  std::vector<std::string> names;
  for (Operand* o : found) names.push_back(o->is(OperandKind::Call) ? "call" : o->text.toUtf8());
  EXPECT_EQ(names, (std::vector<std::string>{"call", "f", "a", "a", "b", "a"}));

  // A function literal's signature is visited, its body is not.
  auto f = std::make_unique<Function>();
  // From a function literal, collect visits the parameter names and types, then the defaults, then
  // the return type.
  f->parameters.push_back({id(u"p"), id(u"T")});
  f->defaults.push_back(id(u"d"));
  f->returnType = id(u"R");
  f->body = test::block(makeExprStmt(id(u"inBody")));
  OperandPtr literal = makeFunctionLiteral(std::move(f));
  found.clear();
  literal->collect(maskOf(OperandKind::Identifier), found);
  names.clear();
  for (Operand* o : found) names.push_back(o->text.toUtf8());
  EXPECT_EQ(names, (std::vector<std::string>{"p", "T", "d", "R"}));
  EXPECT_EQ(literal->count(*id(u"inBody")), 0);
}

// Calls, increments, assignment and new count as side effects; member access and plain names do
// not.
TEST(SideEffects, CallsAndStateChangingOperators) {
  EXPECT_TRUE(makeCall(u"f")->hasSideEffects());
  EXPECT_TRUE(op(O::Add, id(u"a"), op(O::PreIncrement, id(u"b")))->hasSideEffects());
  EXPECT_TRUE(op(O::Assign, id(u"a"), num(1))->hasSideEffects());
  EXPECT_TRUE(op(O::New, id(u"A"))->hasSideEffects());
  EXPECT_FALSE(op(O::Add, id(u"a"), op(O::Member, id(u"b"), id(u"c")))->hasSideEffects());
  EXPECT_FALSE(id(u"a")->hasSideEffects());
}

TEST(Conversions, ConstantsOnly) {
  struct Case {
    const char* what;
    OperandPtr operand;
    bool isInteger;
    int32_t integer;
    bool isNumber;
    double number;
    bool boolean;
  };
  // Conversions truncate toward zero and wrap to 32 bits: -2.7 gives -2, the largest uint gives
  // -1, 2^32 + 5 gives 5 and 1e300 gives 0. The NaN kind fails both numeric conversions, and
  // 0.0000005 converts to false.
  const Case cases[] = {
      {"undefined", makeUndefined(), true, 0, true, 0.0, false},
      {"null", makeNull(), true, 0, true, 0.0, false},
      {"true", makeTrue(), true, 1, true, 1.0, true},
      {"false", makeFalse(), true, 0, true, 0.0, false},
      {"-2.7", makeDouble(-2.7), true, -2, true, -2.7, true},
      {"0.0000005", makeDouble(0.0000005), true, 0, true, 0.0000005, false},
      {"float 2.5", makeFloat(2.5f), true, 2, true, 2.5, true},
      {"uint max", makeUnsignedInteger(0xFFFFFFFFu), true, -1, true, 4294967295.0, true},
      {"byte 0xFF", makeByte(static_cast<int8_t>(0xFF)), true, -1, true, -1.0, true},
      {"integer 0", makeInteger(0), true, 0, true, 0.0, false},
      {"\"\"", makeStringLiteral(u""), false, 0, false, 0, true},
      {"name", id(u"x"), false, 0, false, 0, true},
      {"NaN kind", makeNaN(), false, 0, false, 0, false},
      {"NaN double", makeDouble(NAN), true, 0, true, NAN, false},
      {"huge", makeDouble(1e300), true, 0, true, 1e300, true},
      {"2^32 + 5", makeDouble(4294967301.0), true, 5, true, 4294967301.0, true},
  };
  for (const Case& c : cases) {
    // Sentinel outputs; the test checks them only where the conversion reports success.
    int32_t i = 12345;
    double d = 12345;
    EXPECT_EQ(c.operand->toInteger(i), c.isInteger) << c.what;
    if (c.isInteger) {
      EXPECT_EQ(i, c.integer) << c.what;
    }
    EXPECT_EQ(c.operand->toNumber(d), c.isNumber) << c.what;
    // A NaN expectation is skipped because NaN never compares equal to itself.
    if (c.isNumber && !std::isnan(c.number)) {
      EXPECT_EQ(d, c.number) << c.what;
    }
    EXPECT_EQ(c.operand->toBoolean(), c.boolean) << c.what;
  }
}

TEST(Rewriting, AssignFromAndMoveFromMayUseADescendant) {
  OperandPtr e = op(O::Add, op(O::Multiply, id(u"a"), id(u"b")), id(u"c"));
  e->position = 4;
  // The source is the node's own child: the node becomes a copy of a * b but keeps its position of
  // 4.
  e->assignFrom(*e->operatorNode()->a);  // replace a node by a copy of its child
  EXPECT_EQ(src(e), "a * b");
  EXPECT_EQ(e->position, 4);

  OperandPtr f = op(O::Add, op(O::Multiply, id(u"a"), id(u"b")), id(u"c"));
  // moveFrom takes the node's own child pointer and replaces the node with that subtree.
  f->moveFrom(std::move(f->operatorNode()->a));
  EXPECT_EQ(src(f), "a * b");

  OperandPtr g = test::str(u"name");
  // A string literal can become an identifier with the given role; a number cannot.
  EXPECT_TRUE(g->makeIdentifier(NameRole::PropertyName));
  EXPECT_TRUE(g->is(OperandKind::Identifier));
  EXPECT_EQ(g->role(), NameRole::PropertyName);
  EXPECT_FALSE(num(1)->makeIdentifier(NameRole::LocalName));

  // becomeAccess turns the node into an access namespace that prints its text.
  g->becomeAccess(u"ns", AccessCode::Named);
  EXPECT_TRUE(g->is(OperandKind::AccessNamespace));
  EXPECT_EQ(g->accessCode(), AccessCode::Named);
  EXPECT_EQ(src(g), "ns");
}

TEST(Clone, KeepsEverythingAndSharesNothing) {
  auto m = std::make_unique<Multiname>();
  m->flags = Multiname::kAttribute;
  m->object = id(u"o");
  m->name = id(u"n");
  OperandPtr e = makeCall(u"f", makeMultinameRef(std::move(m)), op(O::Add, num(1), makeDouble(2.5)));
  e->mark = 1;
  e->position = 9;
  // The copy keeps mark and position as well as the structure.
  OperandPtr copy = e->clone();
  EXPECT_TRUE(copy->equals(*e));
  EXPECT_EQ(copy->mark, 1);
  EXPECT_EQ(copy->position, 9);
  EXPECT_EQ(src(copy), src(e));
  // Different multiname pointers show the copy owns its own nodes, while the flags carry over.
  EXPECT_NE(copy->call()->arguments[0]->multiname(), e->call()->arguments[0]->multiname());
  EXPECT_EQ(copy->call()->arguments[0]->multiname()->flags, Multiname::kAttribute);
}

}  // namespace
}  // namespace orvex
