// Trees from hostile byte code can be arbitrarily deep. Every operation on
// them must work without recursion; at this depth a recursive walk would
// overflow the stack (and ASan's larger frames make sure it would here).
#include <gtest/gtest.h>

#include "tests/code/tree_builders.h"

namespace orvex {
namespace {

using test::id;
using test::op;
using O = OperatorCode;

constexpr int kDepth = 100000;

// a0 + a1 + a2 + ... (left-deep, as a decompiled chain of additions is)
OperandPtr leftChain() {
  OperandPtr e = id(u"a");
  for (int i = 1; i < kDepth; ++i) e = op(O::Add, std::move(e), id(u"b"));
  return e;
}

// a - (a - (a - ... x)) (right-deep)
OperandPtr rightChain() {
  OperandPtr e = id(u"x");
  for (int i = 1; i < kDepth; ++i) e = op(O::Subtract, id(u"a"), std::move(e));
  return e;
}

TEST(DeepTrees, LeftDeepExpression) {
  OperandPtr e = leftChain();
  OperandPtr copy = e->clone();
  EXPECT_TRUE(copy->equals(*e));
  copy->operatorNode()->b = id(u"c");
  EXPECT_FALSE(copy->equals(*e));
  EXPECT_EQ(e->count(*id(u"b")), kDepth - 1);
  EXPECT_EQ(e->find(*id(u"a")), 0);
  EXPECT_EQ(e->find(*id(u"z")), -1);
  EXPECT_FALSE(e->hasSideEffects());
  std::vector<Operand*> names;
  e->collect(maskOf(OperandKind::Identifier), names);
  EXPECT_EQ(names.size(), size_t(kDepth));
  EXPECT_EQ(names.front()->text.toUtf8(), "a");
  const String text = printSource(*e);
  EXPECT_EQ(text.length(), 1 + (kDepth - 1) * 4);
  EXPECT_EQ(text.toUtf8().substr(0, 9), "a + b + b");
}

TEST(DeepTrees, RightDeepExpression) {
  OperandPtr e = rightChain();
  OperandPtr copy = e->clone();
  EXPECT_TRUE(copy->equals(*e));
  EXPECT_EQ(e->find(*id(u"x")), 0);
  e->operatorNode()->a = makeCall(u"f");  // a call evaluated before x
  EXPECT_EQ(e->find(*id(u"x")), 1);
  const std::string text = printSource(*copy).toUtf8();
  EXPECT_EQ(text.substr(0, 10), "a - (a - (");
  EXPECT_EQ(text.find('x'), text.size() - (kDepth - 1));  // the innermost a - x needs none
  e.reset();
  copy.reset();
}

TEST(DeepTrees, NestedStatements) {
  StatementPtr inner = makeBreak();
  for (int i = 0; i < kDepth; ++i) {
    StatementPtr s = makeIf(id(u"c"));
    s->appendChild(std::move(inner));
    inner = std::move(s);
  }
  StatementPtr root = test::block(std::move(inner));
  StatementPtr copy = root->clone();
  int count = 0;
  const Statement* last = nullptr;
  for (const Statement* s = copy->firstChild(); s; s = s->nextInOrder()) {
    ++count;
    last = s;
  }
  EXPECT_EQ(count, kDepth + 1);
  EXPECT_TRUE(last->is(StatementKind::Break));
  const String text = printSource(*copy);
  // Indentation stops growing at the cap, so the text grows linearly.
  EXPECT_LT(text.length(), (kDepth + 1) * 2 * (SourcePrinter::kMaxIndentTabs + 12));
  const std::string utf8 = text.toUtf8();
  const std::string deepest(SourcePrinter::kMaxIndentTabs, '\t');
  EXPECT_NE(utf8.find("\n" + deepest + "break;\r\n" + deepest + "}\r\n" + deepest + "}"), std::string::npos);
  EXPECT_EQ(utf8.find(deepest + "\t"), std::string::npos);
  EXPECT_EQ(utf8.substr(utf8.size() - 5), "\t}\r\n}");
}

TEST(DeepTrees, NestedFunctionLiteralsAndNames) {
  // function () { return function () { return ... } }
  OperandPtr e = id(u"v");
  for (int i = 0; i < kDepth / 10; ++i) {
    auto f = std::make_unique<Function>();
    f->body = test::block(makeReturn(std::move(e)));
    e = makeFunctionLiteral(std::move(f));
  }
  OperandPtr copy = e->clone();
  EXPECT_EQ(printSource(*copy).length(), printSource(*e).length());

  // o.n.n.n... as a chain of qualified names
  OperandPtr name = id(u"o");
  for (int i = 0; i < kDepth; ++i) {
    auto m = std::make_unique<Multiname>();
    m->object = std::move(name);
    m->name = id(u"n");
    name = makeMultinameRef(std::move(m));
  }
  OperandPtr nameCopy = name->clone();
  EXPECT_TRUE(nameCopy->equals(*name));
  EXPECT_EQ(name->find(*id(u"o")), 0);
  EXPECT_EQ(printSource(*name).length(), 1 + kDepth * 2);
}

TEST(DeepTrees, LongSiblingLists) {
  StatementPtr root = makeBlock();
  for (int i = 0; i < kDepth; ++i) root->appendChild(makeBreak());
  StatementPtr copy = root->clone();
  EXPECT_EQ(printSource(*copy).length(), kDepth * 8 - 2);
  root->clearChildren();
  EXPECT_FALSE(root->hasChildren());
}

}  // namespace
}  // namespace orvex
