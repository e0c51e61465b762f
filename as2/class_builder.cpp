/*
 * Rebuilds class declarations from the statements of an init clip in two passes. Collector walks
 * the clip, follows temporaries to their last value and flattens member accesses into dotted
 * names. It records each assignment to a dotted path, and each %extends or %implements call as
 * path.extends or path.implements, in the order met. buildClasses then splits every path into
 * package, class and member, creating a ClassDecl script when a function is assigned to a path
 * whose prefix is no known class, and hanging members, base classes and interfaces on classes
 * already made. Finally each class has its super accessor calls read back as properties, its
 * members regrouped, and the scripts go to the caller sorted by package and class name.
 */
#include "as2/class_builder.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "code/function.h"
#include "code/pseudo_calls.h"

namespace orvex::as2 {
namespace {

constexpr std::u16string_view kGlobalPrefix = u"_global.";

// Strips one leading "_global." only: "_global._global.a" keeps one prefix, and "_global" alone
// stays as it is.
String withoutGlobal(const String& text) {
  std::u16string_view v = text.view();
  if (v.starts_with(kGlobalPrefix)) v.remove_prefix(kGlobalPrefix.size());
  return String(v);
}

bool isName(const Operand* op) { return op && op->is(OperandKind::Identifier); }

// The facts of one init clip: what each temporary holds, and the global
// paths assigned, in the order met. Values are shared, not copied: a
// temporary may be read any number of times.
using Value = std::shared_ptr<const Operand>;

// resolve both reads and writes temporaries_ and paths_, so the order in which statements are
// visited decides what a temporary stands for and the order of the paths.
class Collector {
 public:
  bool collect(const Statement& initClip, String& problem);
  const std::vector<std::pair<String, Value>>& paths() const { return paths_; }

 private:
  // Class plumbing nests a few levels deep; hostile code may nest without
  // end, and the walks below recurse.
  static constexpr int kMaxDepth = 200;
  Value resolve(const Operand& op, int depth = 0);
  bool visit(const Statement& s, String& problem, int depth = 0);

  // Keyed by temporary number; a later assignment to the same number overwrites, so a read sees
  // the value of the last assignment visited before it.
  std::map<int32_t, Value> temporaries_;
  // One entry per assignment, path without "_global."; the same path may occur more than once, and
  // later entries are applied after earlier ones.
  std::vector<std::pair<String, Value>> paths_;
};

// A temporary becomes what was last assigned to it; a name loses its
// "_global." prefix; a member access of names becomes one dotted name.
// Resolving records the paths that assignments inside it assign.
Value Collector::resolve(const Operand& op, int depth) {
  // Past the depth limit the operand comes back unresolved instead of failing; only visit reports
  // depth as a problem.
  if (depth > kMaxDepth) return op.clone();
  if (op.is(OperandKind::Temporary)) {
    // A temporary that no visited code assigned reads as undefined.
    auto it = temporaries_.find(op.temporaryNumber());
    return it == temporaries_.end() ? Value(makeUndefined()) : it->second;  // stored values are resolved
  }
  // The role becomes PropertyName whatever it was; e.g. _global.a gives the name a.
  if (op.is(OperandKind::Identifier)) return makeIdentifier(withoutGlobal(op.text), NameRole::PropertyName);
  // An assignment inside an expression, (path = value).prototype: the
  // path is assigned first and the expression stands for it.
  if (op.isOperator(OperatorCode::Assign) && op.operatorNode()->a && op.operatorNode()->b) {
    Value value = resolve(*op.operatorNode()->b, depth + 1);
    if (op.operatorNode()->a->is(OperandKind::Temporary)) {
      temporaries_[op.operatorNode()->a->temporaryNumber()] = value;
      return value;
    }
    Value target = resolve(*op.operatorNode()->a, depth + 1);
    // A target that does not resolve to a dotted name records nothing, and the assignment stays in
    // the result as it is.
    if (!isName(target.get())) return op.clone();
    paths_.emplace_back(target->text, std::move(value));
    return target;
  }
  if (op.isOperator(OperatorCode::Member) && op.operatorNode()->a && op.operatorNode()->b) {
    Value left = resolve(*op.operatorNode()->a, depth + 1);
    Value right = resolve(*op.operatorNode()->b, depth + 1);
    // Both sides must be names; stripping again covers a left side that was "_global" itself, e.g.
    // _global with a gives "_global.a", then a. (_global.a.B = f).prototype gives a.B.prototype
    // after recording a.B.
    if (isName(left.get()) && isName(right.get()))
      return makeIdentifier(withoutGlobal(left->text + u"." + right->text), NameRole::PropertyName);
  }
  return op.clone();
}

// Only the top-level children are visited here, in order; the first statement that is not plumbing
// stops the walk with problem set.
bool Collector::collect(const Statement& initClip, String& problem) {
  for (const Statement* s = initClip.firstChild(); s; s = s->next())
    if (!visit(*s, problem)) return false;
  return true;
}

bool Collector::visit(const Statement& s, String& problem, int depth) {
  using K = StatementKind;
  if (depth > kMaxDepth) {
    problem = u"the code is nested too deeply";
    return false;
  }
  switch (s.kind()) {
    case K::VarDecl:
      // Only declarations of temporaries count; a declared named variable falls through to the
      // problem below.
      if (!s.name() || !s.name()->is(OperandKind::Temporary)) break;
      temporaries_[s.name()->temporaryNumber()] = s.value() ? resolve(*s.value()) : Value(makeUndefined());
      return true;
    case K::Assign: {
      if (!s.value() || !s.target()) break;
      Value value = resolve(*s.value());
      if (s.target()->is(OperandKind::Temporary)) {
        temporaries_[s.target()->temporaryNumber()] = std::move(value);
        return true;
      }
      Value target = resolve(*s.target());
      if (!isName(target.get())) break;
      // The value was stored in a temporary too: it now stands for the path.
      if (s.value()->is(OperandKind::Temporary)) temporaries_[s.value()->temporaryNumber()] = target;
      paths_.emplace_back(target->text, std::move(value));
      return true;
    }
    case K::If: {
      // The guard that skips a class already defined: if (!path) { ... }.
      const Operand* c = s.condition();
      // Only a negated name is a guard; its children are then visited unconditionally, so the
      // guarded code is read as if the path were still undefined.
      if (!c || !c->isOperator(OperatorCode::Not) || !c->operatorNode()->a) break;
      if (!isName(resolve(*c->operatorNode()->a).get())) break;
      for (const Statement* child = s.firstChild(); child; child = child->next())
        if (!visit(*child, problem, depth + 1)) return false;
      return true;
    }
    case K::CallStmt: {
      const bool extends = s.isCallTo(pseudo::kExtends);
      const bool implements = s.isCallTo(pseudo::kImplements);
      // Other calls are accepted without resolving their arguments, so assignments nested in them
      // are not recorded.
      if (!extends && !implements) return true;  // other calls change no class
      const auto& args = s.call()->arguments;
      if (args.size() < 2 || !args[0] || !args[1]) break;
      Value owner = resolve(*args[0]);
      Value value = resolve(*args[1]);
      // %implements needs an array literal; %extends takes any value here, and staticMember keeps
      // it only when it is a name. E.g. %extends(_global.a.B, _global.a.A) records a.B.extends
      // with the name a.A.
      if (!isName(owner.get()) || (implements && !value->is(OperandKind::ArrayLiteral))) break;
      paths_.emplace_back(owner->text + (extends ? u".extends" : u".implements"), std::move(value));
      return true;
    }
    case K::ExprStmt:
      // An expression statement is plumbing only when it is a call, which is then ignored like a
      // call statement.
      if (s.expression() && s.expression()->is(OperandKind::Call)) return true;
      break;
    case K::Block:
      for (const Statement* child = s.firstChild(); child; child = child->next())
        if (!visit(*child, problem, depth + 1)) return false;
      return true;
    default:
      break;
  }
  problem = String::format(u"a statement of kind %d is not class plumbing", static_cast<int32_t>(s.kind()));
  return false;
}

// A path split at its last three dots: rest.c2.c1.c0.
struct PathParts {
  // package is the dotted prefix before the class; member is empty for Prototype.
  enum Kind { StaticOrClass, Prototype, Instance } kind;
  String package;
  String className;
  String member;
};

String joinDotted(std::u16string_view a, std::u16string_view b) {
  if (a.empty()) return String(b);
  if (b.empty()) return String(a);
  return String(a) + u"." + String(b);
}

// c[0] is the last component, c[1] the one before it, c[2] the one before that, and rest what is
// left. E.g. a.b.C.prototype.m gives Instance (a.b, C, m); a.b.C.prototype gives Prototype (a.b,
// C); a.b.C.x gives StaticOrClass (a.b, C, x); a.b.C gives StaticOrClass (a, b, C).
PathParts splitPath(std::u16string_view path) {
  std::u16string_view c[3];
  std::u16string_view rest = path;
  bool more = true;
  for (int i = 0; i < 3 && more; ++i) {
    const size_t dot = rest.rfind(u'.');
    // With fewer than three dots the missing components stay empty: C alone gives StaticOrClass
    // ("", "", C).
    if (dot == std::u16string_view::npos) {
      c[i] = rest;
      rest = {};
      more = false;
    } else {
      c[i] = rest.substr(dot + 1);
      rest = rest.substr(0, dot);
    }
  }
  if (c[1] == u"prototype") return {PathParts::Instance, String(rest), String(c[2]), String(c[0])};
  if (c[0] == u"prototype") return {PathParts::Prototype, joinDotted(rest, c[2]), String(c[1]), String()};
  return {PathParts::StaticOrClass, joinDotted(rest, c[2]), String(c[1]), String(c[0])};
}

using ClassKey = std::pair<std::u16string, std::u16string>;

// The class scripts of one init clip, by (package, class name).
class ClassTable {
 public:
  // The table owns its scripts until finish moves them into the caller's vector, so an unfinished
  // table adds nothing.
  ClassTable(std::vector<std::unique_ptr<ActionScript>>& out) : out_(out) {}

  Statement* find(const String& package, const String& name) const {
    auto it = classes_.find(key(package, name));
    return it == classes_.end() ? nullptr : it->second->root.get();
  }
  // The ClassDecl root is named by the full dotted name; a pair already present is returned as it
  // is.
  Statement* findOrCreate(const String& package, const String& name) {
    if (Statement* found = find(package, name)) return found;
    auto script = std::make_unique<ActionScript>(
        package, name,
        makeClassDecl(nullptr, makeIdentifier(joinDotted(package, name), NameRole::TypeName), nullptr, nullptr, 0));
    Statement* root = script->root.get();
    classes_.emplace(key(package, name), std::move(script));
    return root;
  }
  // Hands the scripts over in sorted order.
  void finish() {
    // std::map orders its keys, so scripts leave sorted by package, then class name; afterwards
    // the map holds emptied pointers, so finish comes last.
    for (auto& [k, script] : classes_) out_.push_back(std::move(script));
  }
  template <typename F>
  void forEach(F f) {
    for (auto& [k, script] : classes_) f(*script->root);
  }

 private:
  static ClassKey key(const String& package, const String& name) { return {package.toStdString(), name.toStdString()}; }
  std::vector<std::unique_ptr<ActionScript>>& out_;
  std::map<ClassKey, std::unique_ptr<ActionScript>> classes_;
};

bool isSuperCall(const Statement& s) {
  if (!s.is(StatementKind::CallStmt) || !s.call() || !s.call()->callee) return false;
  const Operand& callee = *s.call()->callee;
  if (isName(&callee)) return callee.text == u"super";
  // super[undefined](...): the compiled form of super(...).
  return callee.isOperator(OperatorCode::Index) && isName(callee.operatorNode()->a.get()) &&
         callee.operatorNode()->a->text == u"super" && callee.operatorNode()->b &&
         callee.operatorNode()->b->is(OperandKind::Undefined);
}

// The constructor's own super(...) call reads as the author wrote it; one
// without arguments is implied.
void tidyConstructor(Function& f) {
  // Only the top-level statements of the body are examined.
  if (!f.body) return;
  Statement* s = f.body->firstChild();
  while (s) {
    if (!isSuperCall(*s)) {
      s = s->next();
      continue;
    }
    if (s->call()->arguments.empty()) {
      // removeChild's result continues the walk from the statement that followed.
      s = f.body->removeChild(s);
      continue;
    }
    // A plain super callee is also rewritten, which only sets its role.
    s->call()->callee = makeIdentifier(u"super", NameRole::BuiltinName);
    s = s->next();
  }
}

Statement* addMethod(Statement& cls, const String& name, const Function& f, uint32_t flags) {
  return cls.appendChild(makeMethodDecl(nullptr, makeIdentifier(name, NameRole::MethodName), f.clone(), flags));
}

void addField(Statement& cls, const String& name, const Operand& value, uint32_t flags) {
  cls.appendChild(makeFieldDecl(nullptr, makeIdentifier(name, NameRole::PropertyName),
                                value.is(OperandKind::Undefined) ? nullptr : value.clone(), nullptr, flags));
}

// Items that are not names are dropped; a value that is not an array literal gives an empty list.
std::unique_ptr<OperandList> interfaceList(const Operand& value) {
  auto list = std::make_unique<OperandList>();
  if (const OperandList* items = value.elements())
    for (const auto& item : items->items)
      if (isName(item.get())) list->items.push_back(makeIdentifier(withoutGlobal(item->text), NameRole::TypeName));
  return list;
}

// A known class gets the value as a static member. Otherwise only a function is used: splitPath
// put a class's own name in member, so a.b.C, split as (a, b, C), creates class C in package a.b.
// Other values for an unknown class are dropped.
void staticMember(ClassTable& table, const PathParts& p, const Operand& value) {
  if (Statement* cls = table.find(p.package, p.className)) {
    if (value.is(OperandKind::FunctionLiteral) && value.function()) {
      addMethod(*cls, p.member, *value.function(), MethodFlag::Static);
    } else if (p.member == u"extends") {
      // A base that is not a name is ignored.
      if (isName(&value)) cls->baseClass() = makeIdentifier(withoutGlobal(value.text), NameRole::TypeName);
    } else if (p.member == u"implements") {
      // A later %implements replaces the earlier list.
      cls->interfaces() = interfaceList(value);
    } else {
      addField(*cls, p.member, value, FieldFlag::Static);
    }
    return;
  }
  if (!value.is(OperandKind::FunctionLiteral) || !value.function()) return;
  // The class itself: its constructor.
  const String package = p.package;
  const String name = p.member;
  Statement* cls = table.findOrCreate(joinDotted(package, p.className), name);
  cls->setFlags(ClassFlag::Dynamic);
  std::unique_ptr<Function> constructor = value.function()->clone();
  tidyConstructor(*constructor);
  // A class path assigned again replaces the constructor.
  for (Statement* m = cls->firstChild(); m; m = m->next()) {
    // The constructor is the method declared with flags 1 below; only the first one found is
    // removed.
    if (m->is(StatementKind::MethodDecl) && m->flags() == 1) {
      cls->removeChild(m);
      break;
    }
  }
  // A constructor whose body is empty after tidying is not added, so the class is then left
  // without one.
  if (constructor->body && constructor->body->hasChildren())
    cls->appendChild(makeMethodDecl(nullptr, makeIdentifier(name, NameRole::MethodName), std::move(constructor), 1));
}

// Members of a class not yet created are dropped.
void instanceMember(ClassTable& table, const PathParts& p, const Operand& value) {
  Statement* cls = table.find(p.package, p.className);
  if (!cls) return;
  if (!value.is(OperandKind::FunctionLiteral) || !value.function()) {
    addField(*cls, p.member, value, 0);
    return;
  }
  const Function& f = *value.function();
  std::u16string_view member = p.member.view();
  // 7 is the length of both prefixes; e.g. __get__size without parameters becomes the getter size.
  if (member.starts_with(u"__get__") && f.parameters.empty()) {
    addMethod(*cls, String(member.substr(7)), f, MethodFlag::Getter);
    return;
  }
  // A setter needs exactly one parameter and a final return; that return is removed from the copy
  // added to the class, not from the literal.
  if (member.starts_with(u"__set__") && f.parameters.size() == 1 && f.body && f.body->lastChild() &&
      f.body->lastChild()->is(StatementKind::Return)) {
    // The compiler makes a setter return what the getter gives.
    Statement* setter = addMethod(*cls, String(member.substr(7)), f, MethodFlag::Setter);
    Statement& body = *setter->function()->body;
    body.removeChild(body.lastChild());
    return;
  }
  // Accessor-named functions that do not fit these shapes become ordinary methods under their full
  // name.
  addMethod(*cls, p.member, f, 0);
}

// The name accessed by a call of super.__get__NAME or super.__set__NAME,
// or empty.
std::u16string_view superAccessor(const Operand* callee, std::u16string_view kind) {
  // E.g. "super.__set__x" with kind "__set__" gives "x"; the view points into the callee's text.
  if (!isName(callee)) return {};
  std::u16string_view text = callee->text.view();
  constexpr std::u16string_view kSuper = u"super.";
  if (!text.starts_with(kSuper) || !text.substr(kSuper.size()).starts_with(kind)) return {};
  return text.substr(kSuper.size() + kind.size());
}

// The compiler reaches the superclass's properties through their accessor
// methods: super.__get__x() reads super.x, super.__set__x(v) is super.x = v.
// `body` is a function body: nothing follows it in order.
void readSuperAccessors(Statement& body) {
  std::vector<Operand*> calls;
  // nextInOrder walks every statement of the body, nested ones included.
  for (Statement* s = body.firstChild(); s; s = s->nextInOrder()) {
    if (s->is(StatementKind::CallStmt) && s->call() && s->call()->arguments.size() == 1 && s->call()->arguments[0]) {
      const std::u16string_view name = superAccessor(s->call()->callee.get(), u"__set__");
      if (!name.empty()) {
        StatementPtr assign = makeAssign(std::move(s->call()->arguments[0]),
                                         makeIdentifier(String(u"super.") + name, NameRole::PropertyName));
        assign->begin = s->begin;
        assign->end = s->end;
        Statement* parent = s->parent();
        Statement* made = parent->insertBefore(std::move(assign), s);
        parent->removeChild(s);
        // s is now the assignment, so the getter pass below also rewrites getter calls inside the
        // value taken from the setter call.
        s = made;
      }
    }
    calls.clear();
    s->collect(maskOf(OperandKind::Call), calls);
    // Inner calls come later in pre-order: replace them first.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      const CallNode* call = (*it)->call();
      // Only calls without arguments are getters.
      if (!call || !call->arguments.empty()) continue;
      const std::u16string_view name = superAccessor(call->callee.get(), u"__get__");
      // moveFrom overwrites the call operand in place, so whatever holds it keeps the same slot,
      // and the collected pointer stays usable for the next call in the list.
      if (!name.empty()) (*it)->moveFrom(makeIdentifier(String(u"super.") + name, NameRole::PropertyName));
    }
  }
}

// Instance variables, static variables, instance methods (the
// constructor first, as it was added), static methods; order kept
// within each group.
void regroup(Statement& cls) {
  // Group per member: 0 instance fields, 1 static fields, 2 instance methods, 3 static methods;
  // anything not a FieldDecl counts as a method.
  auto group = [](const Statement& m) {
    const bool isStatic = (m.flags() & FieldFlag::Static) != 0;
    if (m.is(StatementKind::FieldDecl)) return isStatic ? 1 : 0;
    return isStatic ? 3 : 2;
  };
  std::vector<StatementPtr> groups[4];
  // Every child is unlinked, emptying the class, then appended back group by group, so order
  // within a group stays as it was.
  while (Statement* m = cls.firstChild()) {
    const int g = group(*m);
    groups[g].push_back(cls.unlinkChild(m));
  }
  for (auto& members : groups)
    for (auto& m : members) cls.appendChild(std::move(m));
}

}  // namespace

bool buildClasses(const Statement& initClip, std::vector<std::unique_ptr<ActionScript>>& classes, String& problem) {
  Collector facts;
  // Collection finishes before the table exists, so a failure leaves classes untouched.
  if (!facts.collect(initClip, problem)) return false;
  ClassTable table(classes);
  // Paths are applied in the order met; a member is only kept when its class was created by an
  // earlier path.
  for (const auto& [path, value] : facts.paths()) {
    const PathParts p = splitPath(path.view());
    switch (p.kind) {
      case PathParts::StaticOrClass:
        staticMember(table, p, *value);
        break;
      case PathParts::Prototype:
        // Cls.prototype = new Base(): the compiled form of extends.
        if (value->isOperator(OperatorCode::New) && value->operatorNode()->a &&
            value->operatorNode()->a->is(OperandKind::Call) && isName(value->operatorNode()->a->call()->callee.get())) {
          if (Statement* cls = table.find(p.package, p.className))
            cls->baseClass() =
                makeIdentifier(withoutGlobal(value->operatorNode()->a->call()->callee->text), NameRole::TypeName);
        }
        break;
      case PathParts::Instance:
        instanceMember(table, p, *value);
        break;
    }
  }
  // Accessors and grouping run after all paths, once every member of a class is in.
  table.forEach([](Statement& cls) {
    for (Statement* m = cls.firstChild(); m; m = m->next())
      if (m->is(StatementKind::MethodDecl) && m->function() && m->function()->body)
        readSuperAccessors(*m->function()->body);
    regroup(cls);
  });
  table.finish();
  return true;
}

void markInterfaces(std::vector<std::unique_ptr<ActionScript>>& scripts) {
  std::map<ClassKey, Statement*> byName;
  for (const auto& script : scripts)
    if (script->root && script->root->is(StatementKind::ClassDecl))
      byName.emplace(ClassKey{script->packageName.toStdString(), script->className.toStdString()}, script->root.get());
  for (const auto& script : scripts) {
    const Statement* cls = script->root.get();
    if (!cls || !cls->is(StatementKind::ClassDecl) || !cls->interfaces()) continue;
    for (const auto& item : cls->interfaces()->items) {
      if (!isName(item.get())) continue;
      const std::u16string_view text = item->text.view();
      const size_t dot = text.rfind(u'.');
      ClassKey key = dot == std::u16string_view::npos
                         ? ClassKey{std::u16string(), std::u16string(text)}
                         : ClassKey{std::u16string(text.substr(0, dot)), std::u16string(text.substr(dot + 1))};
      auto it = byName.find(key);
      if (it != byName.end()) it->second->setFlags(ClassFlag::Interface);
    }
  }
}

}  // namespace orvex::as2
