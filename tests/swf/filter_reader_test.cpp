/*
 * Checks readFilter, which reads one filter record from an SwfReader, picks the filter type by the
 * record's first byte and returns it as an owned object whose kind field tells which subclass to
 * cast to. Each test writes records with SwfWriter, wraps the bytes in a Reader and calls
 * readFilter once per record on the same reader. Each call must consume exactly its own record, or
 * the next kind will not line up. Afterwards the tests check the reader's error code and, where
 * the stream should be used up, that no bytes remain.
 */
#include "swf/records/filter_reader.h"

#include <gtest/gtest.h>

#include "tests/support/swf_builder.h"
#include "tests/support/test_streams.h"

namespace orvex {
namespace {

using test::Bytes;
using test::SwfWriter;

// Both colours have distinct channels, and blue's alpha of 128 shows that the fourth channel is
// really read rather than taken as opaque.
const Color kRed{255, 0, 0, 255};
const Color kBlue{0, 0, 255, 128};

// Keeps the in-memory stream and the reader attached to it together in one object, so each test
// needs a single local.
struct Reader {
  explicit Reader(const SwfWriter& w) : stream(w.data()) {
    // The writer's full size is passed as the readable length, which is what lets the tests expect
    // remaining() to reach 0 after the last record.
    reader.attach(stream, 10, false, static_cast<uint32_t>(w.size()));
  }
  test::MemoryStream stream;
  SwfReader reader;
};

// The values shared by the shadow-like filters, after the colours.
SwfWriter& shadowValues(SwfWriter& w, bool withAngle) {
  w.s32(0x50000).s32(0x60000);  // blurX 5.0, blurY 6.0
  // Glow records carry no angle or distance, so callers pass withAngle as false for them.
  if (withAngle) w.s32(0x0C90F).s32(0x40000);  // angle ~0.785, distance 4.0
  return w.s16(0x0180);  // strength 1.5
}

TEST(FilterReader, DropShadowBlurAndGlow) {
  SwfWriter w;
  w.u8(0).rgba(kBlue);
  shadowValues(w, true).u8(0b101'00011);  // inner, composite source, 3 passes
  // A blur record (id 1): blurX 2.0, blurY 3.0, then a byte whose value 2 << 3 is read back as 2
  // passes.
  w.u8(1).s32(0x20000).s32(0x30000).u8(2 << 3);
  w.u8(2).rgba(kRed);
  shadowValues(w, false).u8(0b010'00001);  // knockout, 1 pass
  Reader r(w);

  auto f0 = readFilter(r.reader);
  ASSERT_NE(f0, nullptr);
  ASSERT_EQ(f0->kind, FilterKind::DropShadow);
  const auto& drop = static_cast<DropShadowFilter&>(*f0);
  EXPECT_EQ(drop.color, kBlue);
  EXPECT_EQ(drop.blurX, 0x50000);
  EXPECT_EQ(drop.blurY, 0x60000);
  EXPECT_EQ(drop.angle, 0x0C90F);
  EXPECT_EQ(drop.distance, 0x40000);
  EXPECT_EQ(drop.strength, 0x0180);
  EXPECT_TRUE(drop.inner);
  EXPECT_FALSE(drop.knockout);
  EXPECT_TRUE(drop.compositeSource);
  EXPECT_EQ(drop.passes, 3);

  auto f1 = readFilter(r.reader);
  ASSERT_EQ(f1->kind, FilterKind::Blur);
  EXPECT_EQ(static_cast<BlurFilter&>(*f1).blurY, 0x30000);
  EXPECT_EQ(static_cast<BlurFilter&>(*f1).passes, 2);

  auto f2 = readFilter(r.reader);
  ASSERT_EQ(f2->kind, FilterKind::Glow);
  const auto& glow = static_cast<GlowFilter&>(*f2);
  EXPECT_EQ(glow.color, kRed);
  EXPECT_EQ(glow.strength, 0x0180);
  EXPECT_TRUE(glow.knockout);
  EXPECT_FALSE(glow.inner);
  EXPECT_EQ(glow.passes, 1);
  EXPECT_EQ(r.reader.errorCode(), kNoError);
  EXPECT_EQ(r.reader.remaining(), 0u);
}

TEST(FilterReader, BevelColoursComeHighlightFirst) {
  SwfWriter w;
  w.u8(3).rgba(kRed).rgba(kBlue);
  shadowValues(w, true).u8(0b0001'0010);  // on top, 2 passes
  Reader r(w);
  auto f = readFilter(r.reader);
  ASSERT_EQ(f->kind, FilterKind::Bevel);
  const auto& bevel = static_cast<BevelFilter&>(*f);
  EXPECT_EQ(bevel.highlightColor, kRed);
  EXPECT_EQ(bevel.shadowColor, kBlue);
  EXPECT_TRUE(bevel.onTop);
  EXPECT_FALSE(bevel.inner);
  EXPECT_EQ(bevel.passes, 2);
  EXPECT_EQ(r.reader.remaining(), 0u);
}

TEST(FilterReader, GradientFiltersSortTheirEntries) {
  for (uint8_t id : {4, 7}) {
    SCOPED_TRACE(id);
    SwfWriter w;
    // Colours first, then ratios; ratio 200 twice: the later colour wins.
    w.u8(id).u8(3).rgba(kRed).rgba(kBlue).rgba(Color{1, 2, 3, 4}).u8(200).u8(0).u8(200);
    shadowValues(w, true).u8(0b1000'0001);
    Reader r(w);
    auto f = readFilter(r.reader);
    ASSERT_NE(f, nullptr);
    // The kind's numeric value equals the record id, so one loop covers both gradient ids.
    EXPECT_EQ(static_cast<uint8_t>(f->kind), id);
    const auto& g = static_cast<GradientFilter&>(*f);
    // Three written entries come back as two, sorted by ratio: (0, blue) first, and of the two at
    // ratio 200 only the later colour {1, 2, 3, 4} is kept.
    ASSERT_EQ(g.entries.size(), 2u);
    EXPECT_EQ(g.entries[0], (GradientEntry{0, kBlue}));
    EXPECT_EQ(g.entries[1], (GradientEntry{200, Color{1, 2, 3, 4}}));
    EXPECT_TRUE(g.inner);
    EXPECT_EQ(g.passes, 1);
    EXPECT_EQ(r.reader.remaining(), 0u);
  }
}

TEST(FilterReader, ConvolutionAndColorMatrix) {
  SwfWriter w;
  w.u8(5).u8(3).u8(3).f32(9).f32(0.5f);
  for (int i = 1; i <= 9; ++i) w.f32(static_cast<float>(i));
  w.rgba(kRed).u8(0b000000'11);
  w.u8(6);
  // Entry i holds i / 4, so the last of the 20, matrix[19], is 19 / 4 = 4.75.
  for (int i = 0; i < 20; ++i) w.f32(static_cast<float>(i) / 4);
  Reader r(w);

  auto f = readFilter(r.reader);
  ASSERT_EQ(f->kind, FilterKind::Convolution);
  const auto& c = static_cast<ConvolutionFilter&>(*f);
  EXPECT_EQ(c.matrixX, 3);
  EXPECT_EQ(c.divisor, 9.0f);
  EXPECT_EQ(c.bias, 0.5f);
  EXPECT_EQ(c.matrix, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(c.defaultColor, kRed);
  EXPECT_TRUE(c.clamp);
  EXPECT_TRUE(c.preserveAlpha);

  auto m = readFilter(r.reader);
  ASSERT_EQ(m->kind, FilterKind::ColorMatrix);
  EXPECT_EQ(static_cast<ColorMatrixFilter&>(*m).matrix[19], 4.75f);
  EXPECT_EQ(r.reader.errorCode(), kNoError);
}

TEST(FilterReader, UnknownIdsAndShortRecords) {
  {
    Reader r(SwfWriter().u8(9).u8(0));
    // An unknown id yields null but leaves the error code at kNoError.
    EXPECT_EQ(readFilter(r.reader), nullptr);
    EXPECT_EQ(r.reader.errorCode(), kNoError);
  }
  {
    // A 255 x 255 convolution in a few bytes: a short read; the filter
    // still holds X * Y values.
    Reader r(SwfWriter().u8(5).u8(255).u8(255).f32(1).f32(0).f32(2));
    auto f = readFilter(r.reader);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(r.reader.errorCode(), kErrorBadFormat);
    // The matrix is still sized X * Y = 255 * 255 = 65025 although the record held only a single
    // value.
    EXPECT_EQ(static_cast<ConvolutionFilter&>(*f).matrix.size(), 255u * 255u);
  }
  {
    Reader r(SwfWriter().u8(0).rgba(kRed).s32(1));
    // A drop shadow cut off after its first blur value still yields a filter, with the error set
    // to bad format.
    EXPECT_NE(readFilter(r.reader), nullptr);
    EXPECT_EQ(r.reader.errorCode(), kErrorBadFormat);
  }
}

}  // namespace
}  // namespace orvex
