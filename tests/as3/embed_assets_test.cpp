// Binary data and bitmaps bound to classes become embedded assets.
#include <gtest/gtest.h>

#include "as3/embed_assets.h"
#include "code/multiname.h"
#include "code/source_printer.h"
#include "code/statement.h"
#include "model/binary_data.h"
#include "model/document.h"
#include "tests/as3/method_text.h"

namespace orvex {
namespace {

// package <package> { import <import>; public class <name> extends <base> {} }
std::unique_ptr<ActionScript> classFile(const char16_t* package, const char16_t* name, const char16_t* base,
                                        const char16_t* import = nullptr) {
  // The tree is a block holding a package, an optional import and one public class. An empty
  // package string gives a package with no name, and a null base gives a class with no extends
  // clause.
  auto root = makeBlock();
  Statement* pkg =
      root->appendChild(makePackage(*package ? makeIdentifier(package, NameRole::PackageName) : nullptr));
  if (import) pkg->appendChild(makeImport(makeIdentifier(import, NameRole::PackageName)));
  pkg->appendChild(makeClassDecl(makeAccessNamespace(String(), AccessCode::Public),
                                 makeIdentifier(name, NameRole::BuiltinName),
                                 base ? makeIdentifier(base, NameRole::TypeName) : nullptr, nullptr, 0));
  // The script file is recorded under its package and class name, which is how embedAssets and
  // extendsClass find a class by its qualified name.
  return std::make_unique<ActionScript>(package, name, std::move(root));
}

// Only data whose linkage class name matches a class file is bound. It is flagged as an embedded
// asset, and its class gets Embed metadata pointing at a .dat file named after the qualified class
// name, placed before the class declaration.
TEST(EmbedAssets, BoundDataGetsEmbedMetadataAndLeavesTheLibrary) {
  Document document(u"movie");
  document.addScriptFile(classFile(u"a.b", u"Data", u"ByteArray", u"flash.utils.ByteArray"));
  auto data = std::make_unique<BinaryData>(std::vector<uint8_t>{1, 2, 3});
  data->linkageClassName = u"a.b.Data";
  Symbol* bound = document.library.find(document.addSymbol(0, std::move(data)));
  auto loose = std::make_unique<BinaryData>(std::vector<uint8_t>{4});
  loose->linkageClassName = u"a.b.Missing";  // no class file: stays an item
  Symbol* unbound = document.library.find(document.addSymbol(0, std::move(loose)));
  as3::embedAssets(document);
  EXPECT_TRUE(bound->embeddedAsset);
  EXPECT_FALSE(unbound->embeddedAsset);
  EXPECT_EQ(test::lines(printSource(*document.scriptFiles[0]->root)),
            "package a.b {\n\timport flash.utils.ByteArray;\n"
            "\t[Embed(source=\"../../../assets/a.b.Data.dat\", mimeType=\"application/octet-stream\")]\n"
            "\tpublic class Data extends ByteArray {\n\t}\n}");
}

// extendsClass walks the extends chain through the document's class files. Tile extends Base, and
// Base extends BitmapData, which its import qualifies as flash.display.BitmapData. Loop extends
// itself, so the walk must still end and answer false.
TEST(EmbedAssets, AncestorsAreFollowedThroughTheMoviesClasses) {
  Document document(u"movie");
  document.addScriptFile(classFile(u"", u"Tile", u"Base"));
  document.addScriptFile(classFile(u"", u"Base", u"BitmapData", u"flash.display.BitmapData"));
  document.addScriptFile(classFile(u"", u"Loop", u"Loop"));
  EXPECT_TRUE(as3::extendsClass(document, u"Tile", u"flash.display.BitmapData"));
  EXPECT_FALSE(as3::extendsClass(document, u"Tile", u"flash.display.Bitmap"));
  EXPECT_FALSE(as3::extendsClass(document, u"Loop", u"flash.display.BitmapData"));  // ends, though it names itself
}

}  // namespace
}  // namespace orvex
