/*
 * Tests the shape model: a GradientFill keeps its entries sorted by ratio, with one entry per
 * ratio and at most fifteen, while gradient filters accept more. Shape::clone and
 * FilterList::clone make deep copies whose fills, strokes, records and filter data outlive the
 * original. The last check covers a default Stroke's settings.
 */
#include "model/shape.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/filter_list.h"

namespace orvex {
namespace {

const Color kRed{255, 0, 0, 255};
const Color kGreen{0, 255, 0, 255};
const Color kBlue{0, 0, 255, 255};

// Pulls out the ratios of gradient entries so their order can be compared in one expectation.
std::vector<uint8_t> ratios(const std::vector<GradientEntry>& entries) {
  std::vector<uint8_t> out;
  for (const auto& e : entries) out.push_back(e.ratio);
  return out;
}

TEST(GradientFill, EntriesStaySortedAndDistinct) {
  GradientFill fill(Fill::kLinearGradient, Matrix{});
  // addEntry returns the index where the entry ends up: 200 goes to index 0 in the empty list,
  // then 0 sorts before it and takes index 0, and 128 lands between them at index 1.
  EXPECT_EQ(fill.addEntry(200, kRed), 0);
  EXPECT_EQ(fill.addEntry(0, kGreen), 0);
  EXPECT_EQ(fill.addEntry(128, kBlue), 1);
  EXPECT_EQ(ratios(fill.entries), (std::vector<uint8_t>{0, 128, 200}));
  // The same ratio again takes the new colour.
  EXPECT_EQ(fill.addEntry(128, kRed), 1);
  // The size staying at 3 shows the duplicate ratio replaced an entry rather than adding one.
  ASSERT_EQ(fill.entries.size(), 3u);
  EXPECT_EQ(fill.entries[1].color, kRed);
}

TEST(GradientFill, FifteenEntriesForFillsAndMoreForFilters) {
  GradientFill fill(Fill::kRadialGradient, Matrix{});
  GradientGlowFilter glow;
  // Ratios 0, 10, ..., 140 fill both lists to fifteen entries.
  for (int i = 0; i < 15; ++i) {
    fill.addEntry(static_cast<uint8_t>(i * 10), kRed);
    glow.addEntry(static_cast<uint8_t>(i * 10), kRed);
  }
  // A sixteenth distinct ratio is refused with kNoGradientEntry and leaves the fill at fifteen
  // entries.
  EXPECT_EQ(fill.addEntry(255, kBlue), kNoGradientEntry);
  EXPECT_EQ(fill.entries.size(), 15u);
  EXPECT_EQ(fill.addEntry(140, kBlue), 14);  // a known ratio is still replaced
  EXPECT_EQ(fill.entries.back().color, kBlue);
  // The glow filter takes a sixteenth entry, appended at index 15 because 255 is above every ratio
  // already held.
  EXPECT_EQ(glow.addEntry(255, kBlue), 15);
  EXPECT_EQ(glow.entries.size(), 16u);
}

TEST(Shape, DeepCopyOwnsEverything) {
  auto shape = std::make_unique<Shape>(Rect{-20, 20, -40, 40});
  shape->addFill(std::make_unique<SolidFill>(kRed));
  auto gradient = std::make_unique<GradientFill>(Fill::kFocalRadialGradient, Matrix{1, 2, 3, 4, 5, 6});
  gradient->addEntry(10, kGreen);
  gradient->focalPoint = -128;
  shape->addFill(std::move(gradient));
  shape->addFill(std::make_unique<BitmapFill>(Fill::kClippedBitmap, 7, Matrix{}));
  auto stroke = std::make_unique<Stroke>(40, kBlue);
  stroke->fill = std::make_unique<SolidFill>(kGreen);
  shape->addStroke(std::move(stroke));
  // The first record moves the pen and selects fill style 0; the copy is later checked for its x
  // of 100.
  shape->addRecord(ShapeRecord::styleChange(ShapeRecord::kMoveTo | ShapeRecord::kFillStyle0, 100, 200, 1, 0, 0));
  shape->addRecord(ShapeRecord::straightEdge(0, 50));
  shape->addRecord(ShapeRecord::curvedEdge(1, 2, 3, 4));
  // Inserting at index 1 puts the line-style change between the move and the straight edge, so the
  // records run style change, line style, straight edge, curved edge.
  shape->insertRecord(1, ShapeRecord::styleChange(ShapeRecord::kLineStyle, 0, 0, 0, 0, 1));

  // The original is destroyed right after cloning, so every later check reads only what the copy
  // owns; originalFill is kept only as an address to compare.
  const auto copy = shape->clone();
  const Fill* originalFill = shape->fills[1].get();
  shape.reset();

  EXPECT_EQ(copy->bounds, (Rect{-20, 20, -40, 40}));
  ASSERT_EQ(copy->fills.size(), 3u);
  EXPECT_NE(copy->fills[1].get(), originalFill);
  EXPECT_EQ(static_cast<SolidFill&>(*copy->fills[0]).color, kRed);
  // These static casts rely on clone keeping each fill's concrete type and its position in the
  // list.
  const auto& g = static_cast<GradientFill&>(*copy->fills[1]);
  EXPECT_EQ(g.kind, Fill::kFocalRadialGradient);
  EXPECT_EQ(g.matrix.translateY, 6);
  EXPECT_EQ(g.focalPoint, -128);
  EXPECT_EQ(ratios(g.entries), (std::vector<uint8_t>{10}));
  EXPECT_EQ(static_cast<BitmapFill&>(*copy->fills[2]).bitmap, 7);
  ASSERT_EQ(copy->strokes.size(), 1u);
  EXPECT_EQ(copy->strokes[0]->width, 40);
  ASSERT_NE(copy->strokes[0]->fill, nullptr);
  EXPECT_EQ(static_cast<SolidFill&>(*copy->strokes[0]->fill).color, kGreen);

  ASSERT_EQ(copy->records.size(), 4u);
  EXPECT_EQ(copy->records[0].kind, ShapeRecord::kMoveTo | ShapeRecord::kFillStyle0);
  EXPECT_EQ(copy->records[0].x, 100);
  EXPECT_EQ(copy->records[1].kind, ShapeRecord::kLineStyle);
  EXPECT_TRUE(copy->records[2].isStraightEdge());
  EXPECT_EQ(copy->records[2].y, 50);
  EXPECT_TRUE(copy->records[3].isCurvedEdge());
  EXPECT_EQ(copy->records[3].anchorDy, 4);
}

TEST(Stroke, Defaults) {
  const Stroke s;
  EXPECT_EQ(s.width, 20);
  EXPECT_EQ(s.color, (Color{0, 0, 0, 255}));
  EXPECT_EQ(s.startCap, Stroke::kRoundCap);
  EXPECT_EQ(s.join, Stroke::kRoundJoin);
  EXPECT_TRUE(s.scaleHorizontally);
  EXPECT_TRUE(s.scaleVertically);
  EXPECT_FALSE(s.pixelHinting);
  EXPECT_TRUE(s.closed);
  EXPECT_EQ(s.miterLimit, 0);
  EXPECT_EQ(s.fill, nullptr);
}

TEST(FilterList, CloneCopiesEveryFilter) {
  FilterList list;
  auto convolution = std::make_unique<ConvolutionFilter>();
  convolution->matrixX = 3;
  convolution->matrixY = 3;
  convolution->matrix = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  list.add(std::move(convolution));
  auto bevel = std::make_unique<GradientBevelFilter>();
  bevel->addEntry(0, kRed);
  bevel->onTop = true;
  list.add(std::move(bevel));
  auto matrix = std::make_unique<ColorMatrixFilter>();
  // Setting one element of the colour matrix lets the copy be told apart from a default filter.
  matrix->matrix[19] = 0.5f;
  list.add(std::move(matrix));

  // Changing the original's convolution matrix after cloning must not reach the copy, whose matrix
  // stays 1 to 9 in separate storage.
  auto copy = list.clone();
  auto& original = static_cast<ConvolutionFilter&>(*list.filters[0]);
  original.matrix[4] = 0;
  ASSERT_EQ(copy->size(), 3u);
  const auto& c = static_cast<ConvolutionFilter&>(*copy->filters[0]);
  EXPECT_EQ(c.kind, FilterKind::Convolution);
  EXPECT_EQ(c.matrix, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_NE(c.matrix.data(), original.matrix.data());
  const auto& b = static_cast<GradientBevelFilter&>(*copy->filters[1]);
  EXPECT_EQ(b.kind, FilterKind::GradientBevel);
  EXPECT_TRUE(b.onTop);
  EXPECT_EQ(b.entries.size(), 1u);
  EXPECT_EQ(static_cast<ColorMatrixFilter&>(*copy->filters[2]).matrix[19], 0.5f);
}

}  // namespace
}  // namespace orvex
