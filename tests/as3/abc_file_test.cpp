// Reading ABC blocks: pools, multinames, records, and blocks that claim
// more than they hold.
#include <gtest/gtest.h>

#include <chrono>

#include "as3/abc_file.h"
#include "as3/operation.h"
#include "tests/support/abc_builder.h"

namespace orvex {
namespace {

using as3::AbcFile;
using test::AbcBuilder;
using test::Bytes;

// Shortens the comparisons of pool strings with UTF-8 literals.
std::string utf8(const String& s) { return s.toUtf8(); }

TEST(AbcFileRead, PoolsAndMultinamesOfEveryKind) {
  AbcBuilder b;
  // Every builder call returns the pool index of what it adds, and the checks below read back
  // through those indexes.
  const uint32_t minus = b.intValue(-5);
  const uint32_t big = b.uintValue(0xFFFFFFFFu);
  const uint32_t half = b.doubleValue(0.5);
  const uint32_t accented = b.string("caf\xC3\xA9");
  const uint32_t package = b.ns(0x16, "flash.display");
  const uint32_t set = b.nsSet({package, b.ns(0x08, "")});
  const uint32_t sprite = b.qname("Sprite", "flash.display");
  const uint32_t attribute = b.multiname(0x0D, package, b.string("x"));
  const uint32_t multi = b.multiname(0x09, set, b.string("m"));
  // A late-bound name has no name of its own and prints as "*".
  const uint32_t late = b.multiname(0x1B, set);
  const uint32_t runtimeNs = b.multiname(0x0F, 0, b.string("r"));
  const uint32_t runtimeBoth = b.multiname(0x12);
  // A type name with base Vector and the single parameter int; after reading, b holds the base and
  // a the parameter.
  const uint32_t vectorOfInt = b.typeName(b.qname("Vector", "__AS3__.vec"), b.qname("int"));
  AbcFile f;
  ASSERT_TRUE(f.read(b.build()));
  EXPECT_EQ(f.intAt(minus), -5);
  EXPECT_EQ(f.uintAt(big), 0xFFFFFFFFu);
  EXPECT_EQ(f.doubleAt(half), 0.5);
  EXPECT_EQ(utf8(f.stringAt(accented)), "caf\xC3\xA9");
  EXPECT_EQ(f.namespaceAt(package).kind, 0x16);
  EXPECT_EQ(utf8(f.stringAt(f.namespaceAt(package).name)), "flash.display");
  EXPECT_EQ(f.namespaceSetAt(set).size(), 2u);

  struct Expected {
    uint32_t index;
    uint8_t kind;
    const char* name;
  };
  const Expected names[] = {{sprite, 0x07, "Sprite"}, {attribute, 0x0D, "@x"},  {multi, 0x09, "m"},
                            {late, 0x1B, "*"},        {runtimeNs, 0x0F, "r"},  {runtimeBoth, 0x12, "*"},
                            {vectorOfInt, 0x1D, "*"}};
  for (const Expected& e : names) {
    EXPECT_EQ(f.multinameAt(e.index).kind, e.kind) << e.name;
    EXPECT_EQ(utf8(f.nameOf(e.index)), e.name);
  }
  // For this multiname, field a holds the namespace set index.
  EXPECT_EQ(f.multinameAt(multi).a, set);
  EXPECT_EQ(f.multinameAt(vectorOfInt).b, b.qname("Vector", "__AS3__.vec"));
  EXPECT_EQ(f.multinameAt(vectorOfInt).a, b.qname("int"));
}

TEST(AbcFileRead, IndexesBeyondThePoolsGiveTheDefaults) {
  AbcBuilder b;
  b.string("only");
  AbcFile f;
  ASSERT_TRUE(f.read(b.build()));
  // An index outside a pool gives a default rather than a failure: an empty string, the name "*",
  // a multiname of kind 0x07, a namespace of kind 0x08, an empty set, 0 and 0.0.
  EXPECT_EQ(utf8(f.stringAt(99)), "");
  EXPECT_EQ(utf8(f.nameOf(99)), "*");
  EXPECT_EQ(f.multinameAt(99).kind, 0x07);
  EXPECT_EQ(f.namespaceAt(99).kind, 0x08);
  EXPECT_TRUE(f.namespaceSetAt(99).empty());
  EXPECT_EQ(f.intAt(99), 0);
  EXPECT_EQ(f.doubleAt(99), 0.0);
  // No methods are defined, so even index 0 gives null for the method and for the body.
  EXPECT_EQ(f.methodAt(0), nullptr);
  EXPECT_EQ(f.bodyOf(0), nullptr);
}

// A block written byte by byte: versions, then the seven pool counts and
// the five record counts.
Bytes minimalBlock(std::initializer_list<uint8_t> pools) {
  // The minor version 16 and the major version 46 are written as little-endian u16 values. Every
  // count fits in one byte.
  Bytes bytes = {16, 0, 46, 0};
  bytes.insert(bytes.end(), pools);
  bytes.insert(bytes.end(), {0, 0, 0, 0, 0});
  return bytes;
}

TEST(AbcFileRead, PoolCountZeroLeavesThePoolEmptyAndOneGivesTheDefaultEntry) {
  AbcFile empty;
  // A count of 0 leaves the pool empty. A count of n holds n - 1 entries in the file plus an
  // implied default entry 0, so a count of 1 reads no entry bytes and still gives size 1.
  ASSERT_TRUE(empty.read(minimalBlock({0, 0, 0, 0, 0, 0, 0})));
  EXPECT_TRUE(empty.stringPool.empty());
  EXPECT_TRUE(empty.multinamePool.empty());
  AbcFile defaults;
  ASSERT_TRUE(defaults.read(minimalBlock({1, 1, 1, 1, 1, 1, 1})));
  ASSERT_EQ(defaults.stringPool.size(), 1u);
  ASSERT_EQ(defaults.namespacePool.size(), 1u);
  EXPECT_EQ(defaults.namespacePool[0].kind, 0x08);
  ASSERT_EQ(defaults.multinamePool.size(), 1u);
  EXPECT_EQ(defaults.multinamePool[0].kind, 0x07);
  EXPECT_EQ(defaults.minorVersion, 16);
  EXPECT_EQ(defaults.majorVersion, 46);
}

TEST(AbcFileRead, RecordsKeepTheirFieldsInFileOrder) {
  AbcBuilder b;
  const uint32_t name = b.qname("Hero", "com.game");
  AbcBuilder::Method signature;
  signature.paramTypes = {b.qname("int"), b.qname("String")};
  signature.returnType = b.qname("Boolean");
  signature.options = {{b.string("x"), 0x01}};
  signature.paramNames = {b.string("a"), b.string("b")};
  signature.flags = 0x04;
  // One method serves as the instance initializer, the class initializer, the script initializer
  // and the getter, so every reference resolves to the same body.
  const uint32_t method = b.methodWithCode("returnvoid", signature, {});
  b.metadata({b.string("Embed"), {{b.string("k1"), b.string("v1")}, {b.string("k2"), b.string("v2")}}});
  AbcBuilder::Trait slot{.name = b.qname("count"), .kind = 0x06, .slotId = 3, .typeName = b.qname("int"),
                         .valueIndex = b.intValue(7), .valueKind = 0x03, .index = 0, .metadata = {}};
  // The kind 0x02 is combined with the bits 0x20 and 0x40, and type() still reports kTraitGetter.
  // The metadata list {0} points at the single metadata entry added above.
  AbcBuilder::Trait getter{.name = b.qname("size"), .kind = 0x02 | 0x20 | 0x40, .slotId = 1, .typeName = 0,
                           .valueIndex = 0, .valueKind = 0, .index = method, .metadata = {0}};
  b.addClass({.name = name, .superName = b.qname("Object"), .flags = 0x08 | 0x01, .protectedNs = b.ns(0x18, "p"),
              .interfaces = {b.qname("I")}, .iinit = method, .traits = {getter}},
             {.cinit = method, .traits = {slot}});
  b.script({.init = method, .traits = {}});
  AbcFile f;
  ASSERT_TRUE(f.read(b.build()));

  // The method index returned by the builder indexes f.methods directly.
  const as3::MethodInfo& m = *f.methods.at(method);
  ASSERT_EQ(m.params.size(), 2u);
  EXPECT_EQ(utf8(f.nameOf(m.params[1].type)), "String");
  EXPECT_EQ(utf8(f.stringAt(m.params[1].name)), "b");
  EXPECT_EQ(utf8(f.nameOf(m.returnType)), "Boolean");
  ASSERT_EQ(m.options.size(), 1u);
  EXPECT_EQ(m.options[0].kind, 0x01);
  EXPECT_EQ(m.flags & 0x04, 0x04);
  ASSERT_NE(f.bodyOf(method), nullptr);

  ASSERT_EQ(f.metadata.size(), 1u);
  const auto& items = f.metadata[0]->items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(utf8(f.stringAt(items[0].key)), "k1");
  EXPECT_EQ(utf8(f.stringAt(items[0].value)), "v1");
  EXPECT_EQ(utf8(f.stringAt(items[1].key)), "k2");

  const as3::InstanceInfo& instance = *f.instances.at(0);
  EXPECT_EQ(utf8(f.nameOf(instance.name)), "Hero");
  EXPECT_EQ(f.namespaceAt(instance.protectedNs).kind, 0x18);
  ASSERT_EQ(instance.interfaces.size(), 1u);
  ASSERT_EQ(instance.traits.size(), 1u);
  EXPECT_EQ(instance.traits[0]->type(), as3::kTraitGetter);
  EXPECT_EQ(instance.traits[0]->index, method);
  EXPECT_EQ(instance.traits[0]->metadata.size(), 1u);
  const as3::TraitInfo& c = *f.classes.at(0)->traits.at(0);
  // The slot trait of kind 0x06 reads back as kTraitConst, and its value index, of value kind
  // 0x03, resolves through the int pool to 7.
  EXPECT_EQ(c.type(), as3::kTraitConst);
  EXPECT_EQ(c.slotId, 3u);
  EXPECT_EQ(f.intAt(c.valueIndex), 7);
  EXPECT_EQ(c.valueKind, 0x03);
  EXPECT_EQ(f.scripts.size(), 1u);
}

TEST(AbcFileRead, TypeNameParametersBeyondTheFirstAreReadPast) {
  // Vector.<T> has one parameter; a type name with two must not shift the
  // rest of the block.
  Bytes block = {16, 0, 46, 0, 0, 0, 0, 2, 1, 'x', 0, 0,
                 3,                  // multinames: two entries
                 0x1D, 0, 2, 0, 0,   // TypeName base 0, two parameters 0 and 0
                 0x09, 1, 0,         // Multiname "x" in set 0
                 0, 0, 0, 0, 0};
  AbcFile f;
  ASSERT_TRUE(f.read(block));
  ASSERT_EQ(f.multinamePool.size(), 3u);
  // Entry 2 reads as "x" only if both parameters of entry 1 were consumed; otherwise its kind byte
  // would come from leftover parameter bytes.
  EXPECT_EQ(utf8(f.nameOf(2)), "x");
}

TEST(AbcFileRead, MalformedBlocksFail) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  AbcBuilder withTrait;
  withTrait.script({.init = withTrait.methodWithCode("returnvoid"),
                    .traits = {{.name = 0, .kind = 7, .slotId = 0, .typeName = 0, .valueIndex = 0, .valueKind = 0,
                                .index = 0, .metadata = {}}}});
  const Case cases[] = {
      {"a trait of type 7", withTrait.build()},
      {"a multiname of an unknown kind", {16, 0, 46, 0, 0, 0, 0, 0, 0, 0, 2, 0x42, 0, 0, 0, 0, 0, 0}},
      {"a block cut after its versions", {16, 0, 46, 0}},
      // Seven empty pools, one method, no metadata, classes or scripts, and
      // a body that claims 100 bytes of code.
      {"a body longer than the block", {16, 0, 46, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                         1, 0, 1, 1, 0, 1, 100, 0x47}},
  };
  for (const Case& c : cases) {
    AbcFile f;
    // Each case must fail as a whole, not just stop reading early.
    EXPECT_FALSE(f.read(c.bytes)) << c.name;
  }
}

TEST(AbcFileRead, EveryCutOfAValidBlockFailsCleanly) {
  AbcBuilder b;
  const uint32_t method =
      b.methodWithCode("getlocal_0; pushscope; findpropstrict f; pushstring \"s\"; callpropvoid f 1");
  b.addClass({.name = b.qname("A"), .superName = 0, .flags = 0, .protectedNs = 0, .interfaces = {}, .iinit = method,
              .traits = {}},
             {.cinit = method, .traits = {}});
  b.script({.init = method, .traits = {}});
  const Bytes whole = b.build();
  // Every prefix, from empty up to one byte short, must fail. Even a cut that falls only in the
  // final counts is not read as a complete block.
  for (size_t length = 0; length < whole.size(); ++length) {
    AbcFile f;
    EXPECT_FALSE(f.read(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)))) << length;
  }
}

TEST(AbcFileRead, ClaimedCountsBeyondTheDataFailAtOnce) {
  // 2^30 - 1 strings claimed in a few bytes: no allocation, no long loop.
  const auto started = std::chrono::steady_clock::now();
  // The huge count moves through the seven pools in turn, each time after zero counts for the
  // pools before it.
  for (int pool = 0; pool < 7; ++pool) {
    Bytes block = {16, 0, 46, 0};
    for (int i = 0; i < pool; ++i) block.push_back(0);
    // As a u30, the four 0xFF bytes give 7 one-bits each plus a continuation flag, and 0x03 adds
    // two more one-bits: 30 ones, 2^30 - 1.
    block.insert(block.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x03, 1, 2, 3});
    AbcFile f;
    EXPECT_FALSE(f.read(block)) << "pool " << pool;
    // A capacity of 0 shows that the reader did not reserve space from the claimed count before it
    // found the data short.
    EXPECT_EQ(f.stringPool.capacity(), 0u);
  }
  Bytes methods = minimalBlock({0, 0, 0, 0, 0, 0, 0});
  // Index 11 is the first byte after the 4 version bytes and the 7 pool counts. Writing 0xFF there
  // and inserting FF FF FF 03 after it makes the method count 2^30 - 1.
  methods[11] = 0xFF;  // the method count
  methods.insert(methods.begin() + 12, {0xFF, 0xFF, 0xFF, 0x03});
  AbcFile f;
  EXPECT_FALSE(f.read(methods));
  EXPECT_EQ(f.methods.capacity(), 0u);
  // Five seconds is a loose bound; reading 2^30 method records would take far longer.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(AbcCode, BranchTargetsLandOnInstructions) {
  // Offsets count from the end of the branch; one into the middle of an
  // instruction lands on the next one, one outside the code on its ends.
  AbcBuilder b;
  const uint32_t method =
      b.methodWithCode("jump +1; pushstring \"a\"; pop; jump -100; jump +100; iftrue -2; lookupswitch -1 +1 -100");
  AbcFile f;
  ASSERT_TRUE(f.read(b.build()));
  const auto code = f.decodeCode(*f.bodyOf(method));
  ASSERT_EQ(code->size(), 7);
  EXPECT_EQ(code->readErrorOffset(), -1);
  EXPECT_EQ((*code)[0].target, 2);  // the middle of pushstring (4, 5): on to the pop
  // -100 from the end of the branch lands before the code and clamps to instruction 0; the +100
  // below clamps to 7, the end.
  EXPECT_EQ((*code)[3].target, 0);
  EXPECT_EQ((*code)[4].target, 7);
  EXPECT_EQ((*code)[5].target, 6);  // into itself: on to the next
  const auto& sw = static_cast<const as3::OpLookupSwitch&>((*code)[6]);
  // The lookupswitch offsets count from its own first byte. -1 lands in the last byte of the
  // iftrue and goes on to 6, +1 lands inside the lookupswitch and goes on to 7, and -100 clamps to
  // 0.
  EXPECT_EQ(sw.defaultTarget, 6);
  ASSERT_EQ(sw.caseTargets.size(), 2u);
  EXPECT_EQ(sw.caseTargets[0], 7);
  EXPECT_EQ(sw.caseTargets[1], 0);
}

TEST(AbcCode, DecodingStopsAtAnUnknownOpcodeOrOperandsCutShort) {
  AbcBuilder b;
  // `.bytes 00` inserts a raw 0 byte, which is no known opcode, between two nops.
  const uint32_t unknown = b.methodWithCode("nop; .bytes 00; nop");
  const uint32_t cut = b.methodWithCode("nop; .bytes 62");
  AbcFile f;
  ASSERT_TRUE(f.read(b.build()));
  const auto first = f.decodeCode(*f.bodyOf(unknown));
  // Only the nop before the bad byte is kept, and the error offset 1 is where that byte sits,
  // right after the one-byte nop.
  EXPECT_EQ(first->size(), 1);
  EXPECT_EQ(first->readErrorOffset(), 1);
  EXPECT_EQ(first->readErrorOpcode(), 0x00);
  const auto second = f.decodeCode(*f.bodyOf(cut));
  EXPECT_EQ(second->size(), 1);
  EXPECT_EQ(second->readErrorOffset(), 1);
  // The failing opcode is reported even when the opcode itself is known and only its operands run
  // past the code.
  EXPECT_EQ(second->readErrorOpcode(), 0x62);
}

}  // namespace
}  // namespace orvex
