// The DoABC handler in the tag loop: blocks are kept in tag order with
// their flags and name, and a block or method that cannot be decompiled
// becomes a warning instead of ending the import.
#include <gtest/gtest.h>

#include "as3/abc_block.h"
#include "tests/support/abc_builder.h"
#include "tests/swf/import_helpers.h"

namespace orvex {
namespace {

using test::AbcBuilder;
using test::Bytes;
using test::SwfWriter;

// A block with one script whose initialiser runs the given code. The tests hand it to DoABC tags
// whole, cut short, or with an undecodable body.
Bytes smallBlock(const char* code) {
  AbcBuilder b;
  const uint32_t init = b.methodWithCode(code);
  b.script({.init = init, .traits = {}});
  return b.build();
}

// The given tags are written as raw bytes in order, followed by a tag whose first byte, 10, the
// tests find in backgroundColor.red. Seeing 10 therefore proves the tag loop went on past the
// blocks.
SwfWriter movieWith(std::initializer_list<Bytes> tags) {
  SwfWriter w;
  for (const Bytes& tag : tags) w.bytes(tag);
  // A tag after the blocks, to see that the import went on.
  w.tag(9, SwfWriter().u8(10).u8(20).u8(30));
  w.tag(1, std::span<const uint8_t>()).endTag();
  return w;
}

TEST(DoAbcTag, BlocksOfBothTagsAreKeptInOrder) {
  // The first tag carries a name and flags 1. The bare tag carries neither, which the block
  // records as flags 0 and an empty name.
  test::Import import(movieWith({test::doAbcTag(smallBlock("returnvoid"), "first", 1),
                                 test::bareDoAbcTag(smallBlock("getlocal_0; pushscope; returnvoid"))}));
  ASSERT_TRUE(import.run()) << std::hex << import.error();
  const auto& blocks = import.converter.abcBlocks();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0]->flags, 1u);
  EXPECT_EQ(blocks[0]->name, u"first");
  EXPECT_EQ(blocks[0]->file.scripts.size(), 1u);
  EXPECT_EQ(blocks[1]->flags, 0u);
  EXPECT_TRUE(blocks[1]->name.empty());
  EXPECT_EQ(blocks[1]->file.methodBodies.size(), 1u);
  EXPECT_TRUE(import.document.warnings.empty());
  EXPECT_EQ(import.document.backgroundColor.red, 10);
}

TEST(DoAbcTag, ABlockThatCannotBeReadIsAWarning) {
  Bytes cut = smallBlock("returnvoid");
  // Dropping the last three bytes makes reading fail in the method bodies, at byte 22. That block
  // is left out with one warning, while the next block is still kept.
  cut.resize(cut.size() - 3);
  test::Import import(movieWith({test::doAbcTag(cut, "broken", 0), test::doAbcTag(smallBlock("returnvoid"))}));
  ASSERT_TRUE(import.run()) << std::hex << import.error();
  EXPECT_EQ(import.converter.abcBlocks().size(), 1u);
  ASSERT_EQ(import.document.warnings.count(), 1u);
  EXPECT_EQ(import.document.warnings.texts()[0].toUtf8(),
            "DoABC tag \"broken\": the ABC block could not be read (the method bodies, at byte 22); its code is "
            "left out");
  EXPECT_EQ(import.document.backgroundColor.red, 10);
}

TEST(DoAbcTag, AMethodThatCannotBeDecompiledIsAWarning) {
  // nop takes offset 0, so the undecodable 0xFF sits at offset 1, as the warning reports. The
  // block itself is still kept.
  test::Import import(movieWith({test::doAbcTag(smallBlock("nop; .bytes FF"), "frame1", 1)}));
  ASSERT_TRUE(import.run()) << std::hex << import.error();
  EXPECT_EQ(import.converter.abcBlocks().size(), 1u);
  ASSERT_EQ(import.document.warnings.count(), 1u);
  EXPECT_EQ(import.document.warnings.texts()[0].toUtf8(),
            "DoABC tag \"frame1\": method 0 could not be decompiled (its instruction at offset 1 (opcode 0xFF) could "
            "not be decoded); its instructions are kept as a comment");
}

}  // namespace
}  // namespace orvex
