// Bitmaps and binary data bound to ActionScript 3 classes (SymbolClass)
// become embedded assets: the class gets [Embed(source=..., mimeType=...)]
// naming a file of the assets folder, and the item leaves the library.
#pragma once

#include <string_view>

namespace orvex {
class Document;
class Statement;
}  // namespace orvex

namespace orvex::as3 {

// Runs once after the last tag, over the class files of all blocks.
void embedAssets(Document& document);

// The class declaration of a qualified name among the document's class
// files, or null.
Statement* findClassDecl(const Document& document, std::u16string_view qualifiedName);
// Whether the class derives from `ancestor`, following the classes the
// movie declares.
bool extendsClass(const Document& document, std::u16string_view qualifiedName, std::u16string_view ancestor);

}  // namespace orvex::as3
