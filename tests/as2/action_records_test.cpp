// Reading action records: payload layouts, the end of a script, and where
// branches land.
#include <gtest/gtest.h>

#include "as2/action_reader.h"
#include "tests/as2/action_writer.h"

namespace orvex::test {
namespace {

using as2::ActionCode;
using C = as2::ActionCode;

struct Read {
  as2::RecordSet records;
  as2::ReadProblem problem;
};

Read readAll(const Bytes& bytes, uint8_t version = 10) {
  Read r;
  as2::ActionReader reader(bytes, version);
  as2::readRecords(reader, r.records, r.problem);
  return r;
}

TEST(ActionRecords, PayloadsAsTheFormatLaysThemOut) {
  Actions a;
  a.push({str("s"), flt(1.5f), null(), undef(), reg(3), boolean(true), dbl(0.25), num(-7), cst(2)});
  a.action(0x96, {9, 0x00, 0x80});                   // constant16 0x8000
  a.action(0x9F, {0x03, 0x10, 0x00}).action(0x9F, {0x01});  // GotoFrame2 with and without a scene bias
  a.function("f", {"a", "b"}, Actions()).op(C::Stop);
  const Read r = readAll(a.bytes());
  ASSERT_FALSE(r.problem.failed);
  ASSERT_EQ(r.records.size(), 6);

  const auto& values = r.records[0].as<as2::ActionPush>().values;
  ASSERT_EQ(values.size(), 9u);
  EXPECT_EQ(values[0].text, u"s");
  EXPECT_EQ(values[1].number, 1.5);
  EXPECT_EQ(values[4].integer, 3);
  EXPECT_EQ(values[5].integer, 1);
  EXPECT_EQ(values[6].number, 0.25);
  EXPECT_EQ(values[7].integer, -7);
  EXPECT_EQ(values[8].integer, 2);
  EXPECT_EQ(r.records[1].as<as2::ActionPush>().values[0].integer, 32768);  // unsigned

  EXPECT_EQ(r.records[2].as<as2::ActionGotoFrame2>().sceneBias, 16);
  EXPECT_EQ(r.records[3].as<as2::ActionGotoFrame2>().sceneBias, 0);
  EXPECT_EQ(r.records[3].end, r.records[4].start);

  // A body of 0 bytes: the next record starts right after the header.
  const auto& f = r.records[4].as<as2::ActionDefineFunction>();
  EXPECT_EQ(f.name, u"f");
  ASSERT_EQ(f.parameters.size(), 2u);
  EXPECT_EQ(f.parameters[1].name, u"b");
  EXPECT_TRUE(f.body.empty());
  EXPECT_EQ(r.records[5].start, f.end);
}

TEST(ActionRecords, FunctionBodiesNestInTheirRecords) {
  Actions inner;
  inner.op(C::Play);
  Actions outerBody;
  outerBody.function("g", {}, inner).op(C::Stop);
  Actions a;
  a.function("f", {}, outerBody).op(C::NextFrame);
  const Read r = readAll(a.bytes());
  ASSERT_EQ(r.records.size(), 2);
  const auto& f = r.records[0].as<as2::ActionDefineFunction>();
  ASSERT_EQ(f.body.size(), 2);
  EXPECT_EQ(f.body[0].as<as2::ActionDefineFunction>().body.size(), 1);
  EXPECT_EQ(f.end, r.records[1].start);
  EXPECT_EQ(r.records[1].action(), C::NextFrame);
}

TEST(ActionRecords, EndOfTheScript) {
  // Without an End action the script ends with the data; with one, the
  // records after it are still read (branches may lead there) but unread
  // bytes after it are no failure.
  EXPECT_EQ(readAll(Actions().op(C::Play).bytes()).records.size(), 1);
  Read r = readAll(Actions().op(C::Play).end().op(C::Stop).bytes());
  EXPECT_EQ(r.records.size(), 3);
  EXPECT_TRUE(r.records[1].isEnd());
  r = readAll(Actions().op(C::Play).end().op(static_cast<C>(0x02)).bytes());
  EXPECT_TRUE(r.problem.failed);
  EXPECT_TRUE(r.problem.afterEnd);
}

TEST(ActionRecords, WhatCannotBeRead) {
  // An unknown code below 0x80 has no length to skip it by.
  Read r = readAll(Actions().op(C::Play).op(static_cast<C>(0x02)).op(C::Stop).bytes());
  EXPECT_TRUE(r.problem.failed);
  EXPECT_EQ(r.problem.offset, 1u);
  EXPECT_EQ(r.records.size(), 1);
  // An unknown code from 0x80 on is skipped by its length.
  r = readAll(Actions().action(0xA5, {1, 2}).op(C::Stop).bytes());
  EXPECT_FALSE(r.problem.failed);
  ASSERT_EQ(r.records.size(), 2);
  EXPECT_EQ(r.records[0].as<as2::ActionUnknown>().payload, (Bytes{1, 2}));
  // A Push value of unknown type, a payload cut short, a length past the end.
  EXPECT_TRUE(readAll(Actions().action(0x96, {10, 0}).bytes()).problem.failed);
  EXPECT_TRUE(readAll(Actions().action(0x96, {0, 'a'}).bytes()).problem.failed);
  EXPECT_TRUE(readAll(Bytes{0x96, 0x20, 0x00, 0x02}).problem.failed);
}

TEST(ActionRecords, BranchTargets) {
  // Jump, Push "abc" (8 bytes), Trace, Stop.
  Actions a;
  a.jumpBy(0).push({str("abc")}).op(C::Trace).op(C::Stop);
  const Read r = readAll(a.bytes());
  ASSERT_EQ(r.records.size(), 4);
  EXPECT_EQ(r.records.indexAt(1, 0), 1);    // an offset of 0 lands on the next record
  EXPECT_EQ(r.records.indexAt(1, 3), 2);    // inside a payload: the next record that starts after
  EXPECT_EQ(r.records.indexAt(1, 8), 2);
  EXPECT_EQ(r.records.indexAt(1, 100), 4);  // past the end: the number of records
  EXPECT_EQ(r.records.indexAt(2, -8), 1);
  EXPECT_EQ(r.records.indexAt(2, -100), 0);
  EXPECT_EQ(r.records.indexAt(4, 0), 4);    // from the end
}

}  // namespace
}  // namespace orvex::test
