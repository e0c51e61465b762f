#include "as3/namespace_resolution.h"

#include <map>
#include <set>

#include "as3/abc_file.h"
#include "as3/source_names.h"
#include "as3/tree_visit.h"
#include "code/multiname.h"
#include "code/pseudo_calls.h"
#include "code/statement.h"

namespace orvex::as3 {

namespace {

struct NamespaceEntry {
  String name;
  String package;
};

using NamespaceTable = std::map<std::u16string, NamespaceEntry>;

// Collects the declared namespaces of a tree: its top level and the
// members of its packages and classes.
void declaredNamespaces(Statement& root, NamespaceTable& table) {
  // emplace keeps the first declaration of a URI and ignores later ones.
  visitStatements(root, [&](Statement& s, const Enclosing& e) {
    if (!s.is(StatementKind::NamespaceDecl) || !s.name() || !s.value() ||
        !s.value()->is(OperandKind::NamespaceLiteral))
      return;
    // The entry holds the declared name and the enclosing package, which is empty outside a
    // package.
    table.emplace(s.value()->text.toStdString(),
                  NamespaceEntry{s.name()->text, e.packageName ? *e.packageName : String()});
  });
}

class FileResolver {
 public:
  FileResolver(const AbcFile& abc, const NamespaceTable& table, const std::map<std::u16string, String>& classes)
      : abc_(abc), table_(table), classes_(classes) {}

  void run(ActionScript& file) {
    Statement* package = file.root->firstChild();
    // Only a package that is the root's first child receives the collected directives, though the
    // whole tree is still visited.
    if (package && !package->is(StatementKind::Package)) package = nullptr;
    Statement* firstMember = package ? package->firstChild() : nullptr;
    visitStatements(*file.root, [this](Statement& s, const Enclosing& e) { statement(s, e); });
    if (!package) return;
    // The sets iterate in text order. The imports and then the use namespace directives go before
    // the package's first member as it was before the visit.
    for (const auto& name : imports_)
      package->insertBefore(makeImport(makeIdentifier(String(name), NameRole::PackageName)), firstMember);
    for (const auto& name : useNamespaces_)
      package->insertBefore(makeUseNamespace(makeAccessNamespace(String(name), AccessCode::Named)), firstMember);
  }

 private:
  void statement(Statement& s, const Enclosing& e) {
    // multiname and uriName compare this enclosing package with the target package to decide
    // whether an import is needed.
    current_ = &e;
    switch (s.kind()) {
      case StatementKind::FieldDecl:
      case StatementKind::MethodDecl:
      case StatementKind::NamespaceDecl:
      case StatementKind::ClassDecl:
        if (const Operand* index = pseudoIndex(s.access().get(), pseudo::kNs)) {
          OperandPtr a = access(index->unsignedValue());
          // Only a named namespace keeps its text, so a public access drops its package name and
          // prints as a plain keyword.
          if (a && a->accessCode() != AccessCode::Named) a->text = String();
          s.access() = std::move(a);
        }
        break;
      default: break;
    }
    std::vector<Operand*> names;
    // Multiname references are resolved before the identifiers of the statement are respelled.
    s.collect(maskOf(OperandKind::MultinameRef), names);
    for (Operand* ref : names) multiname(*ref->multiname());
    std::vector<Operand*> identifiers;
    s.collect(maskOf(OperandKind::Identifier), identifiers);
    for (Operand* id : identifiers) spell(*id);
    if (s.is(StatementKind::Package) && s.name()) s.name()->text = sourcePackageName(s.name()->text);
  }

  static void spell(Operand& id) {
    const std::u16string_view t = id.text.view();
    // Keywords, the any type and package names keep their spelling.
    if (t == u"this" || t == u"super" || t == u"*" || t == u"void" || id.role() == NameRole::PackageName) return;
    id.text = sourceName(id.text);
  }

  void multiname(Multiname& m) {
    // A namespace named by another reference is resolved as that
    // reference (it is among the collected ones too).
    if (m.ns && m.ns->is(OperandKind::MultinameRef)) return;
    if (const Operand* index = pseudoIndex(m.ns.get(), pseudo::kNs)) {
      OperandPtr a = access(index->unsignedValue());
      // Index 0 gives no namespace, and a property of an object keeps only a named namespace.
      if (!a || (m.object && a->accessCode() != AccessCode::Named)) {
        m.ns.reset();
      } else if (a->accessCode() == AccessCode::Public && !a->text.empty()) {
        // A name of another package: imported by its short name, unless
        // another package's name of that spelling is imported already.
        const String package = sourcePackageName(a->text);
        const String* name = m.name && m.name->is(OperandKind::Identifier) ? &m.name->text : nullptr;
        // shortNames_ remembers the package a short name was first imported from. After a.Foo, a
        // reference to b.Foo keeps its qualifier, since "Foo" already stands for a.Foo; a name
        // that is not an identifier also keeps it.
        auto [it, inserted] = shortNames_.emplace(name ? name->toStdString() : std::u16string(), package);
        if (name && (inserted || it->second == package)) {
          m.ns.reset();
          // Names of the file's own package need no import.
          if (!current_->packageName || *current_->packageName != package)
            imports_.insert((package + u"." + sourceName(*name)).toStdString());
        } else {
          m.ns = std::move(a);
        }
      } else {
        if (a->accessCode() != AccessCode::Named) a->text = String();
        m.ns = std::move(a);
      }
    } else if (pseudoIndex(m.ns.get(), pseudo::kNss)) {
      m.ns.reset();
      // A class of this block in another package is imported by name.
      if (!m.object && m.name && m.name->is(OperandKind::Identifier)) {
        auto it = classes_.find(m.name->text.toStdString());
        const String package = it != classes_.end() ? sourcePackageName(it->second) : String();
        if (!package.empty() && (!current_->packageName || *current_->packageName != package))
          imports_.insert((package + u"." + sourceName(m.name->text)).toStdString());
      }
    } else if (m.ns && m.ns->is(OperandKind::NamespaceLiteral)) {
      String name = uriName(m.ns->text);
      // A namespace literal becomes its declared name, or is dropped when it has none.
      m.ns = name.empty() ? nullptr : makeAccessNamespace(name, AccessCode::Named);
    }
  }

  // The declared name of a namespace URI (empty when none), importing its
  // package and opening it when it was declared elsewhere.
  String uriName(const String& uri) {
    // The built-in namespace has no source name.
    if (uri.view() == kBuiltinNamespaceUri) return String();
    if (uri.view() == kProxyNamespaceUri) {
      imports_.insert(u"flash.utils.flash_proxy");
      return u"flash_proxy";
    }
    auto it = table_.find(uri.toStdString());
    if (it == table_.end()) return String();
    // Names as the declarations print them.
    const String package = sourcePackageName(it->second.package);
    const String name = sourceName(it->second.name);
    // A namespace declared in another package must be imported and opened with use namespace.
    if (!package.empty() && (!current_->packageName || *current_->packageName != package)) {
      imports_.insert((package + u"." + name).toStdString());
      useNamespaces_.insert(name.toStdString());
    }
    return name;
  }

  OperandPtr access(uint32_t index) {
    // Index 0 stands for no namespace.
    if (index == 0) return nullptr;
    const NamespaceInfo ns = abc_.namespaceAt(index);
    const String& name = abc_.stringAt(ns.name);
    switch (ns.kind) {
      // Private and protected kinds print without a name, and a package namespace keeps its
      // package as a public access. The user-namespace kinds are looked up by URI and fall back to
      // internal.
      case kPrivateNamespace: return makeAccessNamespace(String(), AccessCode::Private);
      case kPackageNamespace: return makeAccessNamespace(name, AccessCode::Public);
      case kProtectedNamespace:
      case kStaticProtectedNs: return makeAccessNamespace(String(), AccessCode::Protected);
      case kNamespace:
      case kPackageInternalNs:
      case kExplicitNamespace: {
        String declared = uriName(name);
        if (!declared.empty()) return makeAccessNamespace(declared, AccessCode::Named);
        return makeAccessNamespace(String(), AccessCode::Internal);
      }
      default: return makeAccessNamespace(String(), AccessCode::Internal);
    }
  }

  const AbcFile& abc_;
  const NamespaceTable& table_;
  const std::map<std::u16string, String>& classes_;
  const Enclosing* current_ = nullptr;
  std::map<std::u16string, String> shortNames_;
  std::set<std::u16string> imports_;
  std::set<std::u16string> useNamespaces_;
};

}  // namespace

void resolveNamespaces(const AbcFile& abc, std::vector<std::unique_ptr<ActionScript>>& files) {
  NamespaceTable global;
  std::map<std::u16string, String> classes;
  for (const auto& file : files) {
    Statement* package = file->root ? file->root->firstChild() : nullptr;
    if (!package || !package->is(StatementKind::Package)) continue;
    // Maps a class name to its package; the first file of a given class name wins.
    classes.emplace(file->className.toStdString(), file->packageName);
    Statement* first = package->firstChild();
    // Only a namespace declaration that comes first in its package is shared with the other files.
    if (first && first->is(StatementKind::NamespaceDecl) && first->name() && first->value() &&
        first->value()->is(OperandKind::NamespaceLiteral))
      global.emplace(first->value()->text.toStdString(), NamespaceEntry{first->name()->text, file->packageName});
  }
  for (auto& file : files) {
    if (!file->root) continue;
    NamespaceTable table;
    declaredNamespaces(*file->root, table);
    // insert leaves existing keys alone, so a URI the file declares itself keeps its local name.
    table.insert(global.begin(), global.end());  // local declarations win
    FileResolver(abc, table, classes).run(*file);
    // The file's names are respelled after the resolver has run, in the same way as the names in
    // its tree.
    file->className = sourceName(file->className);
    file->packageName = sourcePackageName(file->packageName);
  }
}

}  // namespace orvex::as3
