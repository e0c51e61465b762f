/*
 * Turns library bitmaps and binary data that are bound to a class of the movie into embedded
 * assets. For each such symbol, embedAssets finds the class declaration by its qualified name,
 * inserts an Embed statement before it that names a file under assets/ with a mime type, and flags
 * the symbol. A bitmap whose class derives from flash.display.BitmapData is skipped. extendsClass
 * decides this by walking base classes through the document's class files, qualifying a short base
 * name through its package's imports.
 */
#include "as3/embed_assets.h"

#include <algorithm>

#include "base/safe_file_name.h"
#include "code/multiname.h"
#include "code/statement.h"
#include "model/document.h"

namespace orvex::as3 {

namespace {

// The qualified name a base class operand spells, or empty.
String baseName(const Operand& base) {
  // An identifier is taken as spelled. A multiname reference counts only when its name is an
  // identifier and its namespace, if any, is an access namespace: namespace "flash.display" with
  // name "Sprite" gives "flash.display.Sprite".
  if (base.is(OperandKind::Identifier)) return base.text;
  if (!base.is(OperandKind::MultinameRef)) return String();
  const Multiname& m = *base.multiname();
  if (!m.name || !m.name->is(OperandKind::Identifier)) return String();
  if (m.ns && !m.ns->is(OperandKind::AccessNamespace)) return String();
  if (m.ns && !m.ns->text.empty()) return m.ns->text + u"." + m.name->text;
  return m.name->text;
}

// The imports of the file that holds `cls`: a short base name imported
// by name stands for the imported qualified name.
String qualify(const Statement& cls, const String& name) {
  // A dotted name is already qualified.
  if (name.view().find(u'.') != std::u16string_view::npos) return name;
  const Statement* package = cls.parent();
  while (package && !package->is(StatementKind::Package)) package = package->parent();
  if (!package) return name;
  // "Foo" matches "import a.b.Foo" because the character before the matching tail is a dot;
  // "import a.b.XFoo" does not match.
  for (const Statement* s = package->firstChild(); s; s = s->next()) {
    if (!s->is(StatementKind::Import) || !s->name()) continue;
    const std::u16string_view text = s->name()->text.view();
    if (text.size() > name.view().size() && text.ends_with(name.view()) &&
        text[text.size() - name.view().size() - 1] == u'.')
      return s->name()->text;
  }
  // With no matching import, the name is taken from the class's own package; in the unnamed
  // package it stays short.
  if (package->name() && !package->name()->text.empty()) return package->name()->text + u"." + name;
  return name;
}

}  // namespace

Statement* findClassDecl(const Document& document, std::u16string_view qualifiedName) {
  const size_t dot = qualifiedName.rfind(u'.');
  // Splits at the last dot: "a.b.C" gives package "a.b" and name "C", and a name without a dot has
  // the empty package.
  const std::u16string_view package = dot == std::u16string_view::npos ? std::u16string_view() : qualifiedName.substr(0, dot);
  const std::u16string_view name = dot == std::u16string_view::npos ? qualifiedName : qualifiedName.substr(dot + 1);
  for (const auto& file : document.scriptFiles) {
    // Only files whose package and class name both match are searched, in statement order.
    if (!file->root || file->packageName.view() != package || file->className.view() != name) continue;
    for (Statement* s = file->root->firstChild(); s; s = s->nextInOrder())
      if (s->is(StatementKind::ClassDecl) && s->name() && s->name()->is(OperandKind::Identifier) &&
          s->name()->text.view() == name)
        return s;
  }
  return nullptr;
}

bool extendsClass(const Document& document, std::u16string_view qualifiedName, std::u16string_view ancestor) {
  const Statement* c = findClassDecl(document, qualifiedName);
  // Each step names a class of the movie; a cycle ends with the count.
  for (size_t steps = 0; c && c->baseClass() && steps <= document.scriptFiles.size(); ++steps) {
    const String base = baseName(*c->baseClass());
    // A base that cannot be named ends the walk as not derived.
    if (base.empty()) return false;
    const String qualified = qualify(*c, base);
    if (qualified.view() == ancestor) return true;
    c = findClassDecl(document, qualified.view());
  }
  return false;
}

void embedAssets(Document& document) {
  for (const auto& [number, symbol] : document.library) {
    const std::u16string_view name = symbol->linkageClassName.view();
    if (name.empty()) continue;
    const char16_t* mime = nullptr;
    const char16_t* extension = nullptr;
    if (symbol->kind() == SymbolKind::BinaryData) {
      mime = u"application/octet-stream";
      extension = u".dat";
    } else if (symbol->kind() == SymbolKind::Bitmap && !extendsClass(document, name, u"flash.display.BitmapData")) {
      mime = u"image/png";
      extension = u".png";
    } else {
      continue;
    }
    Statement* c = findClassDecl(document, name);
    if (!c || !c->parent()) continue;
    // From script/<package folders>/ up to the folder that holds assets/;
    // the file name is the one the project writer gives the asset.
    String source;
    // One "../" per package folder plus one for script/: "a.b.C" gives "../../../assets/" followed
    // by the safe file name and the extension.
    for (size_t i = 0, levels = 1 + static_cast<size_t>(std::count(name.begin(), name.end(), u'.')); i < levels; ++i)
      source += std::u16string_view(u"../");
    source += std::u16string_view(u"assets/");
    source += std::u16string_view(safeFileName(name));
    source += std::u16string_view(extension);
    // The Embed becomes the sibling just before the class declaration, under the same parent.
    c->parent()->insertBefore(makeEmbed(makeStringLiteral(source), makeStringLiteral(mime)), c);
    symbol->embeddedAsset = true;
  }
}

}  // namespace orvex::as3
