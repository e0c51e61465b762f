/*
 * Tests the document model: library numbering through Document::addSymbol and the library's
 * nextNumber, lookup and removal; the default settings of a new document and of a BinaryData
 * symbol; and that cloning an Element gives the copy its own filter list and clip actions instead
 * of sharing the source's.
 */
#include "model/document.h"

#include <gtest/gtest.h>

#include "model/binary_data.h"
#include "model/element.h"
#include "model/filter_list.h"

namespace orvex {
namespace {

// Each call makes a fresh two-byte BinaryData symbol, so every addSymbol gets its own object to
// own.
std::unique_ptr<Symbol> item() { return std::make_unique<BinaryData>(std::vector<uint8_t>{1, 2}); }

TEST(Document, LibraryNumbering) {
  Document doc(u"movie");
  // Number 0 asks for the next free number: the first symbol gets 1, and nextNumber then moves
  // past it to 2.
  EXPECT_EQ(doc.addSymbol(0, item()), 1);
  EXPECT_EQ(doc.library.nextNumber(), 2);
  EXPECT_EQ(doc.addSymbol(5, item()), 5);
  EXPECT_EQ(doc.library.nextNumber(), 6);
  // A number below the highest taken leaves nextNumber at one past the highest, 6, not 4.
  EXPECT_EQ(doc.addSymbol(3, item()), 3);
  EXPECT_EQ(doc.library.nextNumber(), 6);

  // A number already present keeps its first symbol.
  Symbol* first = doc.findSymbol(5);
  EXPECT_EQ(doc.addSymbol(5, item()), 5);
  EXPECT_EQ(doc.findSymbol(5), first);

  std::vector<LibraryNumber> order;
  // Iteration runs in ascending number order, not in the order the symbols were added (1, 5, 3).
  for (const auto& [number, symbol] : doc.library) order.push_back(number);
  EXPECT_EQ(order, (std::vector<LibraryNumber>{1, 3, 5}));
  EXPECT_EQ(doc.findSymbol(2), nullptr);

  // remove hands back the symbol it held and leaves no entry under that number.
  auto taken = doc.library.remove(3);
  EXPECT_NE(taken, nullptr);
  EXPECT_EQ(doc.findSymbol(3), nullptr);
}

TEST(Document, Defaults) {
  Document doc(u"movie");
  EXPECT_EQ(doc.name, u"movie");
  EXPECT_EQ(doc.actionScriptVersion, 2);
  EXPECT_TRUE(doc.debuggingPermitted);
  EXPECT_FALSE(doc.networkAccess);
  EXPECT_EQ(doc.swfVersion, 8);
  EXPECT_TRUE(doc.documentClass.empty());

  BinaryData data({7});
  EXPECT_EQ(data.kind(), SymbolKind::BinaryData);
  EXPECT_TRUE(data.linkageExportForAS);
  EXPECT_TRUE(data.linkageExportInFirstFrame);
  EXPECT_EQ(data.useCount, 0u);
}

TEST(Element, DefaultsAndIndependentClone) {
  Element e(7);
  EXPECT_EQ(e.symbolNumber, 7);
  EXPECT_EQ(e.matrix, (Matrix{65536, 65536, 0, 0, 0, 0}));
  EXPECT_TRUE(e.colorTransform.isIdentity());
  EXPECT_TRUE(e.noBackground);
  EXPECT_TRUE(e.visible);
  EXPECT_EQ(e.backgroundColor, (Color{0, 0, 0, 255}));

  auto source = std::make_unique<Element>(Matrix{1, 2, 3, 4, 5, 6}, ColorTransform{}, 9);
  source->name = u"clip";
  source->filters = std::make_unique<FilterList>();
  source->clipActions = std::make_unique<ActionScript>();
  // The copy must own separate filter and clip-action objects; resetting the source afterwards
  // shows the copy does not depend on it.
  auto copy = source->clone();
  EXPECT_NE(copy->filters.get(), source->filters.get());
  EXPECT_NE(copy->clipActions.get(), source->clipActions.get());
  source.reset();
  EXPECT_EQ(copy->name, u"clip");
  EXPECT_EQ(copy->matrix.translateY, 6);
  ASSERT_NE(copy->clipActions, nullptr);
  EXPECT_NE(copy->clipActions->root, nullptr);
}

}  // namespace
}  // namespace orvex
