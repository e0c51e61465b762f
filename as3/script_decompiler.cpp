// The definitions of an ABC block as source files: scripts into packages,
// traits into declarations, classes with their members, and the code of
// script and class initialisers folded into the declarations it sets up.
#include <algorithm>

#include "as3/abc_file.h"
#include "as3/cleanup_passes.h"
#include "as3/context.h"
#include "as3/decompiler.h"
#include "as3/namespace_resolution.h"
#include "code/multiname.h"
#include "code/pseudo_calls.h"
#include "code/temporaries.h"

namespace orvex::as3 {

namespace {

OperandPtr scopeObject(const char16_t* name) {
  OperandPtr object = makeIdentifier(name, NameRole::BuiltinName);
  object->mark |= kScopeMark;
  return object;
}

// The name an assignment sets: an Identifier, or the name of a multiname.
const Operand* assignedName(const Statement& s) {
  if (!s.is(StatementKind::Assign) || !s.target()) return nullptr;
  const Operand* target = s.target();
  if (target->is(OperandKind::Identifier)) return target;
  if (target->is(OperandKind::MultinameRef)) {
    const Operand* name = target->multiname()->name.get();
    if (name && name->is(OperandKind::Identifier)) return name;
  }
  return nullptr;
}

// Searches only the direct children of parent and returns the first FieldDecl with that name text;
// a null parent finds nothing.
Statement* findField(Statement* parent, const String& name) {
  if (!parent) return nullptr;
  for (Statement* c = parent->firstChild(); c; c = c->next())
    if (c->is(StatementKind::FieldDecl) && c->name() && c->name()->text == name) return c;
  return nullptr;
}

// The namespaces, instance fields, static fields, instance methods (the
// constructor first), static methods, then everything else.
void sortMembers(Statement& cls) {
  auto group = [](const Statement& s) {
    const bool isStatic = (s.flags() & FieldFlag::Static) != 0;
    switch (s.kind()) {
      case StatementKind::NamespaceDecl: return 0;
      case StatementKind::FieldDecl: return isStatic ? 2 : 1;
      case StatementKind::MethodDecl: return isStatic ? 4 : 3;
      default: return 5;
    }
  };
  std::vector<StatementPtr> members;
  while (Statement* c = cls.firstChild()) members.push_back(cls.unlinkChild(c));
  // Every member is unlinked first; stable_sort keeps source order within each group, so the
  // constructor, appended before the traits, stays ahead of the other instance methods.
  std::stable_sort(members.begin(), members.end(),
                   [&](const StatementPtr& a, const StatementPtr& b) { return group(*a) < group(*b); });
  for (auto& m : members) cls.appendChild(std::move(m));
}

// Locals and parameters are out of scope in a field's initial value.
bool usesLocals(Operand& value) {
  std::vector<Operand*> names;
  // Temporaries and function literals count as locals outright; an Identifier counts only with the
  // LocalName role or as this, so a value reading this keeps its assignment in the body.
  value.collect(maskOf(OperandKind::Identifier, OperandKind::Temporary, OperandKind::FunctionLiteral), names);
  for (const Operand* n : names)
    if (!n->is(OperandKind::Identifier) || n->role() == NameRole::LocalName || n->text == u"this") return true;
  return false;
}

// Moves the top-level assignments of `body` to fields of `holder` into the
// fields' initial values, up to the first statement `stop` accepts (all
// of them when null). Only the first assignment of a field moves, and
// only a value that can stand on its own.
void foldFieldAssignments(Statement& body, Statement& holder, bool (*stop)(const Statement&)) {
  // Fields that already took a value; a later assignment to one of them stays in the body.
  std::vector<const Statement*> folded;
  for (Statement* s = body.firstChild(); s;) {
    if (stop && stop(*s)) break;
    const Operand* name = assignedName(*s);
    // Only a target written as a multiname can be a field of holder; a bare Identifier target is
    // skipped here.
    Statement* field = name && s->target()->is(OperandKind::MultinameRef) ? findField(&holder, name->text) : nullptr;
    if (!field || std::find(folded.begin(), folded.end(), field) != folded.end() || usesLocals(*s->value())) {
      s = s->next();
      continue;
    }
    folded.push_back(field);
    field->value() = std::move(s->value());
    // The value has moved out, so the emptied assignment goes; the walk goes on from what
    // removeChild returns.
    s = body.removeChild(s);
  }
}

bool isSuperCall(const Statement& s) {
  // A call statement whose callee is the Identifier super, whatever its arguments.
  if (!s.is(StatementKind::CallStmt) || !s.call()) return false;
  const Operand* callee = s.call()->callee.get();
  return callee && callee->is(OperandKind::Identifier) && callee->text == u"super";
}

// The script initialiser's class set-up and its assignments of the
// script's own variables and functions, folded into their declarations
// (below `root` or `package`); its final return goes, keeping what of its
// value has side effects.
void foldScriptInitialiser(Statement& body, Statement& root, Statement& package) {
  for (Statement* s = body.firstChild(); s;) {
    // Assignments of a kNewClass pseudo-call are the class set-up; each goes wherever it sits at
    // the top level.
    if (s->is(StatementKind::Assign) && isPseudoCall(s->value(), pseudo::kNewClass)) {
      s = body.removeChild(s);
      continue;
    }
    const Operand* name = assignedName(*s);
    // A name is looked up among the root-level declarations first, then inside the package.
    Statement* field = name ? findField(&root, name->text) : nullptr;
    if (!field && name) field = findField(&package, name->text);
    if (!field) {
      s = s->next();
      continue;
    }
    // A function value replaces the field with a function declaration in its place; any other
    // value becomes the field's initial value, and every matching assignment moves, not only the
    // first.
    if (s->value()->is(OperandKind::FunctionLiteral)) {
      StatementPtr decl = makeFunctionDecl(field->name()->clone(), s->value()->function()->clone());
      field->parent()->insertBefore(std::move(decl), field);
      field->parent()->removeChild(field);
    } else {
      field->value() = std::move(s->value());
    }
    s = body.removeChild(s);
  }
  // Only the last top-level statement is checked; a return with no value or a value free of side
  // effects goes with nothing kept.
  if (Statement* last = body.lastChild(); last && last->is(StatementKind::Return)) {
    if (last->value() && last->value()->hasSideEffects())
      body.insertBefore(effectStatement(std::move(last->value())), last);
    body.removeChild(last);
  }
}

}  // namespace

String Decompiler::className(uint32_t index) const {
  const InstanceInfo* instance = abc_.instanceAt(index);
  // An index with no instance gives the name *.
  return instance ? abc_.nameOf(instance->name) : String(u"*");
}

std::unique_ptr<Function> Decompiler::member(uint32_t method, int32_t script, int32_t klass, int32_t instance,
                                             OperandPtr receiver) {
  // Each member's temporaries are numbered from 1 again.
  temporaryCounter = 1;
  auto fn = std::make_unique<Function>();
  // On failure the function is still returned, without a body: a method is declared bodiless, and
  // declareClass skips the constructor or class initialiser code.
  if (!decompileMethod(method, *fn, script, klass, instance, std::move(receiver))) {
    if (warn_)
      warn_(String::format(u"%s: method %u does not exist; its declaration has no body", where_, method));
    fn->body.reset();
  }
  return fn;
}

std::vector<std::unique_ptr<ActionScript>> Decompiler::decompileScripts() {
  std::vector<std::unique_ptr<ActionScript>> files;
  for (uint32_t i = 0; i < abc_.scripts.size(); ++i)
    if (auto file = decompileScript(i)) files.push_back(std::move(file));
  // Namespaces are resolved once, over all files together, after every script is declared.
  resolveNamespaces(abc_, files);
  return files;
}

Statement* Decompiler::declareScriptTraits(uint32_t index, Statement& root, String& packageName, String& fileName) {
  const ScriptInfo& info = *abc_.scripts[index];
  const auto script = static_cast<int32_t>(index);
  // Stays null until the first declaration outside a private namespace, which opens the package;
  // that one declaration alone goes inside it.
  Statement* package = nullptr;
  for (const auto& trait : info.traits) {
    StatementPtr d = declareTrait(*trait, script, -1, -1);
    if (!d) continue;
    uint32_t nameIndex = trait->name;
    // A class trait is named by its instance, not by the trait's own name.
    if (trait->type() == kTraitClass)
      if (const InstanceInfo* instance = abc_.instanceAt(trait->index)) nameIndex = instance->name;
    const MultinameInfo name = abc_.multinameAt(nameIndex);
    // Only QName and QNameA take their namespace from field a; other kinds read namespace 0.
    const bool qualified = name.kind == kQName || name.kind == kQNameA;
    const NamespaceInfo ns = abc_.namespaceAt(qualified ? name.a : 0);
    // Example: a private function f followed by a public class A puts f at the root with its
    // access cleared and A in the package, in file A; later declarations join f.
    if (package || ns.kind == kPrivateNamespace) {
      d->access().reset();
      root.appendChild(std::move(d));
      continue;
    }
    // An empty namespace name gives a package with no name; the package goes first in root, ahead
    // of declarations already placed there.
    packageName = abc_.stringAt(ns.name);
    package = root.insertBefore(
        makePackage(packageName.empty() ? nullptr : makeIdentifier(packageName, NameRole::PackageName)),
        root.firstChild());
    // A declaration without a name leaves fileName empty.
    fileName = d->name() ? d->name()->text : String();
    package->appendChild(std::move(d));
  }
  // A script that defines nothing public still keeps its code, in a file
  // of the top-level package named after the script.
  if (!package) {
    package = root.insertBefore(makePackage(nullptr), root.firstChild());
    // Example: script 3 gives the file name script3.
    fileName = String::format(u"script%u", index);
  }
  return package;
}

std::unique_ptr<ActionScript> Decompiler::decompileScript(uint32_t index) {
  StatementPtr root = makeBlock();
  String packageName, fileName;
  Statement* package = declareScriptTraits(index, *root, packageName, fileName);
  // The script initialiser goes on from the temporaries before it.
  Function init;
  // The return value is ignored; only whether init.body exists decides the folding below.
  decompileMethod(abc_.scripts[index]->init, init, static_cast<int32_t>(index), -1, -1, scopeObject(pseudo::kGlobal));
  if (init.body) {
    foldScriptInitialiser(*init.body, *root, *package);
    // What the folding leaves of the initialiser follows the package and the root-level
    // declarations.
    Statement::moveSiblings(init.body->firstChild(), nullptr, root.get(), nullptr);
  }
  return std::make_unique<ActionScript>(packageName, fileName, std::move(root));
}

StatementPtr Decompiler::declareTrait(const TraitInfo& trait, int32_t script, int32_t klass, int32_t instance) {
  const String name = abc_.nameOf(trait.name);
  const MultinameInfo multiname = abc_.multinameAt(trait.name);
  // Access is kept as a kNs pseudo-call on the namespace index, 0 for multiname kinds other than
  // QName and QNameA.
  const uint32_t nsIndex = multiname.kind == kQName || multiname.kind == kQNameA ? multiname.a : 0;
  OperandPtr access = makeCall(pseudo::kNs, makeUnsignedInteger(nsIndex));
  // Class traits come with instance -1 and are static; instance traits pass 0 and script traits
  // pass klass -1, so neither of those is.
  const bool isStatic = klass != -1 && instance == -1;
  switch (trait.type()) {
    case kTraitMethod:
    case kTraitGetter:
    case kTraitSetter: {
      uint32_t flags = 0;
      // A static method records neither final nor override.
      if (isStatic) {
        flags = MethodFlag::Static;
      } else {
        if (trait.kind & TraitInfo::kFinal) flags |= MethodFlag::Final;
        if (trait.kind & TraitInfo::kOverride) flags |= MethodFlag::Override;
      }
      if (trait.type() == kTraitGetter) flags |= MethodFlag::Getter;
      if (trait.type() == kTraitSetter) flags |= MethodFlag::Setter;
      // Static methods run on the class name, every other method on this; klass is only cast here
      // when it is not -1.
      OperandPtr receiver = isStatic ? makeIdentifier(className(static_cast<uint32_t>(klass)), NameRole::TypeName)
                                     : makeIdentifier(u"this", NameRole::BuiltinName);
      auto fn = member(trait.index, script, klass, instance, std::move(receiver));
      return makeMethodDecl(std::move(access), makeIdentifier(name, NameRole::MethodName), std::move(fn), flags);
    }
    case kTraitClass: return declareClass(trait.index, script);
    case kTraitFunction: {
      // A function trait gets the activation scope object and no flags.
      auto fn = member(trait.index, script, klass, instance, scopeObject(pseudo::kActivation));
      return makeMethodDecl(std::move(access), makeIdentifier(name, NameRole::FunctionName), std::move(fn), 0);
    }
    case kTraitSlot:
    case kTraitConst: {
      uint32_t flags = trait.type() == kTraitConst ? FieldFlag::Constant : 0;
      if (isStatic) flags |= FieldFlag::Static;
      // valueIndex 0 means no initial value.
      OperandPtr value = trait.valueIndex != 0 ? constantOperand(trait.valueIndex, trait.valueKind) : nullptr;
      // A constant that is a namespace literal declares a namespace; its type and flags are not
      // kept.
      if (value && value->is(OperandKind::NamespaceLiteral))
        return makeNamespaceDecl(std::move(access), makeIdentifier(name, NameRole::PropertyName), std::move(value));
      return makeFieldDecl(std::move(access), makeIdentifier(name, NameRole::PropertyName), std::move(value),
                           typeOperand(trait.typeName), flags);
    }
    // Other trait kinds declare nothing; both callers skip the null.
    default: return nullptr;
  }
}

StatementPtr Decompiler::declareClass(uint32_t index, int32_t script) {
  const InstanceInfo* inst = abc_.instanceAt(index);
  const ClassInfo* info = abc_.classAt(index);
  // Instance and class info share one index; without both there is no class.
  if (!inst || !info) return nullptr;
  const String name = abc_.nameOf(inst->name);
  const MultinameInfo multiname = abc_.multinameAt(inst->name);
  const uint32_t nsIndex = multiname.kind == kQName || multiname.kind == kQNameA ? multiname.a : 0;
  uint32_t flags = 0;
  // A class that is not sealed is declared dynamic.
  if (!(inst->flags & InstanceInfo::kSealed)) flags |= ClassFlag::Dynamic;
  if (inst->flags & InstanceInfo::kFinal) flags |= ClassFlag::Final;
  const bool isInterface = (inst->flags & InstanceInfo::kInterface) != 0;
  if (isInterface) flags |= ClassFlag::Interface;
  std::unique_ptr<OperandList> interfaces;
  if (!inst->interfaces.empty()) {
    interfaces = std::make_unique<OperandList>();
    for (uint32_t i : inst->interfaces)
      if (OperandPtr t = typeOperand(i)) interfaces->items.push_back(std::move(t));
  }
  // An interface names no base class; "Object" is every class's base.
  OperandPtr base = isInterface ? nullptr : typeOperand(inst->superName);
  if (base && base->is(OperandKind::MultinameRef) && base->multiname()->name &&
      base->multiname()->name->text == u"Object" && !base->multiname()->typeArguments)
    base.reset();
  StatementPtr cls = makeClassDecl(makeCall(pseudo::kNs, makeUnsignedInteger(nsIndex)),
                                   makeIdentifier(name, NameRole::BuiltinName), std::move(base),
                                   std::move(interfaces), flags);
  const auto klass = static_cast<int32_t>(index);

  auto ctor = member(inst->iinit, script, klass, klass, makeIdentifier(u"this", NameRole::BuiltinName));
  Statement* ctorDecl = nullptr;
  ctor->returnType.reset();
  // Interfaces, and constructors whose method gave no body, get no constructor declaration.
  if (ctor->body && !isInterface)
    ctorDecl = cls->appendChild(makeMethodDecl(makeAccessNamespace(String(), AccessCode::Public),
                                               makeIdentifier(name, NameRole::MethodName), std::move(ctor), 0));
  for (const auto& trait : info->traits)
    if (auto d = declareTrait(*trait, script, klass, -1)) cls->appendChild(std::move(d));
  for (const auto& trait : inst->traits)
    if (auto d = declareTrait(*trait, script, klass, 0)) cls->appendChild(std::move(d));

  // The class initialiser runs with the class name as receiver, like static methods.
  auto cinit = member(info->cinit, script, klass, -1, makeIdentifier(name, NameRole::TypeName));
  if (cinit->body && !isInterface) {
    // Static initial values the compiler moved into the class initialiser.
    foldFieldAssignments(*cinit->body, *cls, nullptr);
    // Whatever static code is left is appended to the class body and sorted into the last group.
    Statement::moveSiblings(cinit->body->firstChild(), nullptr, cls.get(), nullptr);
  }
  // Only assignments before the first super call can move into fields; those after it stay in the
  // constructor.
  if (ctorDecl) {
    // Field initial values come before the super call.
    Statement& body = *ctorDecl->function()->body;
    foldFieldAssignments(body, *cls, isSuperCall);
    // The constructor the compiler adds when the class declares none.
    const Function& f = *ctorDecl->function();
    const Statement* only = body.firstChild();
    // bareSuper: the body is exactly one super() with no arguments.
    const bool bareSuper = only && !only->next() && isSuperCall(*only) && only->call()->arguments.empty();
    // Example: after folding, a constructor with no parameters, no rest parameter and a body of
    // only super() is removed, while one taking a parameter is kept.
    if (f.parameters.empty() && f.restName.empty() && (!only || bareSuper)) cls->removeChild(ctorDecl);
  }
  if (cls->hasChildren()) sortMembers(*cls);
  return cls;
}

}  // namespace orvex::as3
