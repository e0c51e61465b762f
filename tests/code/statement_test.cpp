/*
 * Tests for the statement tree: sibling linking and moving, pre-order navigation, the extra slots
 * of a for loop, the payload accessors of each statement kind, call matching and deep cloning.
 * Each test builds its tree with the helpers from tree_builders.h. Results are checked through
 * childNames, which reads child order and also asserts every back link, or through the printed
 * source text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/code/tree_builders.h"

namespace orvex {
namespace {

using test::block;
using test::id;
using test::num;
using test::op;
using test::src;
using test::with;

// Names of the children, from the label of each ExprStmt.
std::string childNames(const Statement& parent) {
  std::string names;
  // Besides listing the labels, each step asserts the links: the child's parent is `parent`, and
  // the next child's previous points back (for the last child, lastChild is `c`).
  for (const Statement* c = parent.firstChild(); c; c = c->next()) {
    EXPECT_EQ(c->parent(), &parent);
    EXPECT_EQ(c->next() ? c->next()->previous() : parent.lastChild(), c);
    names += c->expression()->text.toUtf8();
  }
  return names;
}

StatementPtr named(std::u16string_view name) { return makeExprStmt(id(name)); }

TEST(ChildList, LinkUnlinkAndMove) {
  StatementPtr p = block(named(u"a"), named(u"c"));
  Statement* a = p->firstChild();
  Statement* c = p->lastChild();
  // insertBefore with a null sibling appends. From "ac", the three inserts give "abc", then
  // "0abc", then "0abcd".
  p->insertBefore(named(u"b"), c);
  p->insertBefore(named(u"0"), a);
  p->insertBefore(named(u"d"), nullptr);
  EXPECT_EQ(childNames(*p), "0abcd");

  Statement* b = a->next();
  // unlinkChild hands back ownership and clears parent and next. removeChild instead returns the
  // following sibling, here `a`.
  StatementPtr owned = p->unlinkChild(b);
  EXPECT_EQ(owned->parent(), nullptr);
  EXPECT_EQ(owned->next(), nullptr);
  EXPECT_EQ(childNames(*p), "0acd");
  EXPECT_EQ(p->removeChild(p->firstChild()), a);
  EXPECT_EQ(childNames(*p), "acd");

  // Move a run into another parent before one of its children.
  StatementPtr q = block(named(u"x"), named(u"y"));
  // The stop is exclusive: from "acd", `a` and `c` move before `y`, and the stop `d` is returned
  // and stays behind.
  EXPECT_EQ(Statement::moveSiblings(a, p->lastChild(), q.get(), q->lastChild()), p->lastChild());
  EXPECT_EQ(childNames(*p), "d");
  EXPECT_EQ(childNames(*q), "xacy");
  // A null stop moves to the end; a null before appends.
  Statement::moveSiblings(q->firstChild()->next(), nullptr, p.get(), nullptr);
  EXPECT_EQ(childNames(*q), "x");
  EXPECT_EQ(childNames(*p), "dacy");
  p->clearChildren();
  EXPECT_FALSE(p->hasChildren());
  EXPECT_EQ(p->lastChild(), nullptr);
}

TEST(Navigation, PreOrderBothWays) {
  // a { b { c } d } e
  StatementPtr root = block(with(makeIf(id(u"a")), with(makeIf(id(u"b")), named(u"c")), named(u"d")), named(u"e"));
  std::vector<const Statement*> order;
  for (const Statement* s = root->firstChild(); s; s = s->nextInOrder()) order.push_back(s);
  ASSERT_EQ(order.size(), 5u);
  std::string names;
  // If nodes are labelled by their condition, other nodes by their expression.
  for (const Statement* s : order) names += s->is(StatementKind::If) ? s->condition()->text.toUtf8() : s->expression()->text.toUtf8();
  EXPECT_EQ(names, "abcde");
  for (size_t i = order.size() - 1; i > 0; --i) EXPECT_EQ(order[i]->previousInOrder(), order[i - 1]) << i;
  // Stepping back from the first child reaches the block itself.
  EXPECT_EQ(order[0]->previousInOrder(), root.get());
  // After a subtree, climbing no higher than a given root.
  EXPECT_EQ(order[1]->nextAfterSubtree(), order[3]);
  EXPECT_EQ(order[3]->nextAfterSubtree(), order[4]);
  EXPECT_EQ(order[3]->nextAfterSubtree(order[0]), nullptr);
  // With `b` as the bound, `c` has no successor.
  EXPECT_EQ(order[2]->nextInOrder(order[1]), nullptr);
}

TEST(ForLoop, InitAndStepBelongToTheLoop) {
  StatementPtr loop = makeFor(op(OperatorCode::Less, id(u"i"), num(3)), makeAssign(num(0), id(u"i")),
                              makeExprStmt(op(OperatorCode::PostIncrement, id(u"i"))));
  EXPECT_EQ(loop->init()->parent(), loop.get());
  EXPECT_EQ(loop->step()->parent(), loop.get());
  // Init and step hang off the loop without being children.
  EXPECT_FALSE(loop->hasChildren());
  StatementPtr copy = loop->clone();
  EXPECT_EQ(copy->init()->parent(), copy.get());
  EXPECT_EQ(src(copy), "for (i = 0; i < 3; i++) {\r\n}");
  // Statement-level count and collect include init and step.
  EXPECT_EQ(loop->count(*id(u"i")), 3);
  std::vector<Operand*> found;
  loop->collect(maskOf(OperandKind::Identifier, OperandKind::Integer), found);
  // Five operands: `i` and 0 from init, `i` and 3 from the condition, `i` from the step.
  ASSERT_EQ(found.size(), 5u);
  EXPECT_EQ(found[0]->text.toUtf8(), "i");  // init target, then value
  EXPECT_EQ(found[1]->integerValue(), 0);
  EXPECT_EQ(found[2]->text.toUtf8(), "i");  // condition
  EXPECT_EQ(found[3]->integerValue(), 3);
  // takeInit detaches the init and leaves the slot empty.
  StatementPtr init = loop->takeInit();
  EXPECT_EQ(init->parent(), nullptr);
  EXPECT_EQ(loop->init(), nullptr);
}

TEST(Accessors, NameThePayloadOfEachKind) {
  StatementPtr var = makeVarDecl(num(1), id(u"x"), id(u"int"));
  EXPECT_EQ(var->value()->integerValue(), 1);
  EXPECT_EQ(var->name()->text.toUtf8(), "x");
  EXPECT_EQ(var->type()->text.toUtf8(), "int");
  // Slot 2 of a variable declaration is its name; for a field declaration, slot 3 is the value.
  EXPECT_EQ(var->operandSlot(2), var->name());

  StatementPtr field = makeFieldDecl(makeAccessNamespace(u"", AccessCode::Private), id(u"f"), num(2), id(u"T"),
                                     FieldFlag::Static);
  EXPECT_EQ(field->access()->accessCode(), AccessCode::Private);
  EXPECT_EQ(field->value()->integerValue(), 2);
  EXPECT_EQ(field->type()->text.toUtf8(), "T");
  EXPECT_EQ(field->operandSlot(3), field->value());

  StatementPtr assign = makeAssign(num(5), id(u"t"));
  EXPECT_EQ(assign->target()->text.toUtf8(), "t");
  assign->value() = num(6);  // slots are owned in place
  EXPECT_EQ(src(assign), "t = 6;");
  // Moving out of a slot leaves it null, since slots hold owning pointers.
  OperandPtr taken = std::move(assign->target());
  EXPECT_EQ(assign->target(), nullptr);

  StatementPtr klass = makeClassDecl(nullptr, id(u"C"), id(u"B"), nullptr, ClassFlag::Final);
  EXPECT_EQ(klass->baseClass()->text.toUtf8(), "B");
  EXPECT_EQ(klass->flags(), ClassFlag::Final);

  StatementPtr v = makeVarDecl(nullptr, id(u"x"), nullptr);
  // The first call sets begin to 12 and end to 13.
  v->setInstruction(12);
  EXPECT_EQ(v->begin, 12);
  EXPECT_EQ(v->end, 13);
  v->setInstruction(20);  // a range once set stays
  EXPECT_EQ(v->begin, 12);
}

TEST(Statement, IsCallToMatchesTheCalleeNameExactly) {
  EXPECT_TRUE(makeCallStmt(u"stop")->isCallTo(u"stop"));
  EXPECT_FALSE(makeCallStmt(u"stop")->isCallTo(u"Stop"));
  // Only a call statement matches. An expression statement wrapping the same call does not, and
  // neither does a member callee such as `a.stop`.
  EXPECT_FALSE(makeExprStmt(makeCall(u"stop"))->isCallTo(u"stop"));
  auto call = std::make_unique<CallNode>();
  call->callee = op(OperatorCode::Member, id(u"a"), id(u"stop"));
  EXPECT_FALSE(makeCallStmt(std::move(call))->isCallTo(u"stop"));
  StatementPtr s = makeCallStmt(u"f", num(1), num(2), num(3));
  EXPECT_EQ(s->call()->callee->role(), NameRole::FunctionName);
  EXPECT_EQ(s->call()->arguments.size(), 3u);
}

TEST(Clone, CopiesAWholeScriptAndSharesNothing) {
  auto f = std::make_unique<Function>();
  f->parameters.push_back({id(u"p"), nullptr});
  f->body = block(makeReturn(id(u"p")));
  StatementPtr root = block(
      makeFunctionDecl(makeIdentifier(u"g", NameRole::FunctionName), std::move(f)),
      with(makeIf(op(OperatorCode::Greater, id(u"a"), num(1))), makeCallStmt(u"trace", test::str(u"x"))),
      with(makeElse(), makeComment(u"note")),
      with(makeEventHandler(EventFlag::Press), makeBreak()));
  // A range on the first child shows that clone copies begin and end.
  root->firstChild()->begin = 2;
  root->firstChild()->end = 8;
  StatementPtr copy = root->clone();
  EXPECT_EQ(src(copy), src(root));
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_EQ(copy->firstChild()->begin, 2);
  EXPECT_EQ(copy->firstChild()->end, 8);

  // No node of the copy belongs to the original.
  std::vector<const void*> original;
  // Collects every node address of the original, so that any node found in both trees fails.
  for (const Statement* s = root.get(); s; s = s->nextInOrder()) original.push_back(s);
  for (const Statement* s = copy.get(); s; s = s->nextInOrder())
    EXPECT_EQ(std::find(original.begin(), original.end(), s), original.end());
  EXPECT_NE(copy->firstChild()->function(), root->firstChild()->function());
  EXPECT_NE(copy->firstChild()->function()->body.get(), root->firstChild()->function()->body.get());

  // Replacing the copy's condition must leave the original's `>` operator in place.
  copy->firstChild()->next()->condition() = id(u"changed");
  EXPECT_EQ(root->firstChild()->next()->condition()->operatorCode(), OperatorCode::Greater);
}

}  // namespace
}  // namespace orvex
