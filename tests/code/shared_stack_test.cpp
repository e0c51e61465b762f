#include "code/shared_stack.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex {
namespace {

std::string names(SharedStack& stack) {
  std::string out;
  for (size_t i = 0; i < stack.depth(); ++i) out += stack.entry(i).text.toUtf8();
  return out;
}

OperandPtr name(std::u16string_view text) { return makeIdentifier(String(text), NameRole::LocalName); }

TEST(SharedStack, NestedStacksReadBelowAndCopyWhatTheyPop) {
  SharedStack outer;
  outer.push(name(u"a"));
  outer.push(name(u"b"));
  SharedStack middle;
  middle.shareAll(outer);
  middle.push(name(u"c"));
  SharedStack inner;
  inner.shareAll(middle);
  EXPECT_EQ(names(inner), "abc");
  EXPECT_EQ(inner.top()->text.toUtf8(), "c");

  // Popping below its own entries takes copies; the stacks below keep theirs.
  EXPECT_TRUE(inner.popsShared());
  OperandPtr c = inner.pop();
  EXPECT_EQ(c->text.toUtf8(), "c");
  EXPECT_NE(c.get(), &middle.entry(2));
  inner.push(name(u"x"));
  EXPECT_EQ(names(inner), "abx");
  EXPECT_EQ(names(middle), "abc");

  // The shared entries from the top down.
  std::string seen;
  EXPECT_FALSE(inner.anyShared([&seen](const Operand& o) {
    seen += o.text.toUtf8();
    return false;
  }));
  EXPECT_EQ(seen, "ba");

  // Owning them cuts the tie to the stacks below.
  EXPECT_EQ(inner.ownShared(), 2u);
  EXPECT_EQ(inner.sharedCount(), 0u);
  EXPECT_EQ(names(inner), "abx");
  inner.own()[0]->text = u"z";
  EXPECT_EQ(names(outer), "ab");

  // An empty stack pops undefined.
  SharedStack empty;
  EXPECT_EQ(empty.top(), nullptr);
  EXPECT_TRUE(empty.pop()->is(OperandKind::Undefined));
}

}  // namespace
}  // namespace orvex
