// declareActivationSlots and removeRedundantCasts: var declarations for
// the locals that live in the activation object, and the conversions the
// compiler wrote where the source had none.
#include <map>

#include "as3/abc_file.h"
#include "as3/cleanup_passes.h"
#include "as3/decompiler.h"
#include "code/multiname.h"
#include "code/operator_table.h"
#include "code/pseudo_calls.h"

namespace orvex::as3 {

namespace {

// The top-level name a type operand spells, or empty.
String typeText(const Operand& t, const AbcFile& abc) {
  // An identifier spells itself; a multiname counts only when it is a bare name with no object and
  // no type arguments, so Vector.<int> gives empty.
  if (t.is(OperandKind::Identifier)) return t.text;
  if (!t.is(OperandKind::MultinameRef)) return String();
  const Multiname& m = *t.multiname();
  if (m.object || m.typeArguments || !m.name || !m.name->is(OperandKind::Identifier)) return String();
  // A name with no namespace, an empty access namespace, or a kNs pseudo-call naming a package
  // namespace whose name string is empty spells just its name; any other namespace gives empty.
  if (!m.ns) return m.name->text;
  if (m.ns->is(OperandKind::AccessNamespace) && m.ns->text.empty()) return m.name->text;
  if (const Operand* index = pseudoIndex(m.ns.get(), pseudo::kNs)) {
    const NamespaceInfo ns = abc.namespaceAt(index->unsignedValue());
    if (ns.kind == kPackageNamespace && abc.stringAt(ns.name).empty()) return m.name->text;
  }
  return String();
}

bool sameType(const Operand& a, const Operand& b, const AbcFile& abc) {
  const String x = typeText(a, abc), y = typeText(b, abc);
  // When either side spells a name the names decide, so an identifier int and a public int
  // multiname match; when neither does, the operands are compared structurally.
  if (!x.empty() || !y.empty()) return x == y;
  return a.equals(b);
}

bool isCast(const Operand* op) {
  // Both operands are required, so callers can dereference a (the type) and b (the value) without
  // further checks.
  return op && (op->isOperator(OperatorCode::Cast) || op->isOperator(OperatorCode::Coerce)) &&
         op->operatorNode()->a && op->operatorNode()->b;
}

bool isCastTo(const Operand* op, std::u16string_view type, const AbcFile& abc) {
  return isCast(op) && typeText(*op->operatorNode()->a, abc) == type;
}

// The type a value has without running it, as a name ("" when unknown).
String staticType(const Operand& e, const AbcFile& abc) {
  // Byte literals count as int; among operators only casts, as, the comparisons and logical not
  // have a type, and anything else, identifiers and calls included, is unknown.
  switch (e.kind()) {
    case OperandKind::True:
    case OperandKind::False: return u"Boolean";
    case OperandKind::NaN:
    case OperandKind::Float:
    case OperandKind::Double: return u"Number";
    case OperandKind::Integer:
    case OperandKind::Byte: return u"int";
    case OperandKind::UnsignedInteger: return u"uint";
    case OperandKind::StringLiteral: return u"String";
    case OperandKind::ArrayLiteral: return u"Array";
    case OperandKind::Operator: {
      const OperatorNode& n = *e.operatorNode();
      switch (n.code) {
        case OperatorCode::Cast:
        case OperatorCode::Coerce: return n.a ? typeText(*n.a, abc) : String();
        case OperatorCode::As: return n.b ? typeText(*n.b, abc) : String();
        case OperatorCode::Equal:
        case OperatorCode::NotEqual:
        case OperatorCode::StrictEqual:
        case OperatorCode::StrictNotEqual:
        case OperatorCode::Less:
        case OperatorCode::Greater:
        case OperatorCode::LessEqual:
        case OperatorCode::GreaterEqual:
        case OperatorCode::InstanceOf:
        case OperatorCode::In:
        case OperatorCode::Is:
        case OperatorCode::Not: return u"Boolean";
        default: return String();
      }
    }
    default: return String();
  }
}

bool isDefaultOf(const Operand& value, const String& type) {
  // Defaults: 0 for int and uint, NaN for Number, false for Boolean and null for every other named
  // type; an empty type never matches.
  if (type.empty()) return false;
  if (type == u"int" || type == u"uint")
    return (value.is(OperandKind::Integer) || value.is(OperandKind::UnsignedInteger) ||
            value.is(OperandKind::Byte)) && value.integerValue() == 0;
  if (type == u"Number") return value.is(OperandKind::NaN);
  if (type == u"Boolean") return value.is(OperandKind::False);
  return value.is(OperandKind::Null);
}

void unwrap(OperandPtr& slot) {
  // The value is moved out first because assigning to slot destroys the cast node that owns it.
  OperandPtr value = std::move(slot->operatorNode()->b);
  slot = std::move(value);
}

void dropBooleanCast(OperandPtr& slot, const AbcFile& abc) {
  // A Boolean() around a condition or logical operand is dropped, as the test converts to Boolean
  // anyway.
  if (slot && isCastTo(slot.get(), u"Boolean", abc)) unwrap(slot);
}

}  // namespace

void declareActivationSlots(Statement& body, const MethodBody& method, const Decompiler& decompiler) {
  const AbcFile& abc = decompiler.abc();
  // Traits are taken last to first, and those without an assignment are each inserted at the very
  // top, so they end up in trait order.
  for (auto it = method.traits.rbegin(); it != method.traits.rend(); ++it) {
    const TraitInfo& trait = **it;
    if (!trait.isSlot()) continue;
    OperandPtr name = makeIdentifier(abc.nameOf(trait.name), NameRole::LocalName);
    Statement* assign = nullptr;
    // Only the body's direct children are searched, and the first assignment to the name wins.
    for (Statement* s = body.firstChild(); s && !assign; s = s->next())
      if (s->is(StatementKind::Assign) && s->target() && s->target()->equals(*name)) assign = s;
    if (assign) {
      // The assignment becomes the declaration in place, keeping its source range, so var x:T = v
      // sits where x = v was.
      StatementPtr decl = makeVarDecl(std::move(assign->value()), std::move(name), decompiler.typeOperand(trait.typeName));
      decl->begin = assign->begin;
      decl->end = assign->end;
      body.insertBefore(std::move(decl), assign);
      body.removeChild(assign);
    } else {
      // With no assignment the declaration goes first in the body, initialised with the trait's
      // constant when valueIndex is nonzero.
      OperandPtr value = trait.valueIndex ? decompiler.constantOperand(trait.valueIndex, trait.valueKind) : nullptr;
      body.insertBefore(makeVarDecl(std::move(value), std::move(name), decompiler.typeOperand(trait.typeName)),
                        body.firstChild());
    }
  }
}

void removeRedundantCasts(Statement& body, const AbcFile& abc) {
  // The declared type of each variable of the method, by name.
  std::map<std::u16string, const Operand*> declared;
  // Temporaries are keyed #n and identifiers by their text; anything else gets an empty key, which
  // the lookup below never accepts.
  auto key = [](const Operand* name) -> std::u16string {
    if (!name) return std::u16string();
    if (name->is(OperandKind::Temporary)) return String::format(u"#%d", name->temporaryNumber()).toStdString();
    return name->is(OperandKind::Identifier) ? name->text.toStdString() : std::u16string();
  };
  auto declare = [&](Statement* s) {
    // emplace keeps the first declaration of a name; for-loop initialisers are registered as
    // declarations too.
    if (s && s->is(StatementKind::VarDecl) && s->type()) declared.emplace(key(s->name().get()), s->type().get());
  };
  for (Statement* s = body.firstChild(); s; s = s->nextInOrder()) {
    declare(s);
    if (s->is(StatementKind::For)) declare(s->init());
  }
  auto assignment = [&](Statement* a) {
    if (!a || !a->is(StatementKind::Assign) || !isCast(a->value().get())) return;
    auto it = declared.find(key(a->target().get()));
    // x = T(v) loses its cast when x was declared with type T.
    if (it != declared.end() && !it->first.empty() && sameType(*it->second, *a->value()->operatorNode()->a, abc))
      unwrap(a->value());
  };
  auto varDecl = [&](Statement* d) {
    if (!d || !d->is(StatementKind::VarDecl) || !d->type()) return;
    // var x:T = T(v) becomes var x:T = v, and var n:int = int(0) goes on to var n:int, since 0 is
    // the default for int.
    if (isCast(d->value().get()) && sameType(*d->type(), *d->value()->operatorNode()->a, abc)) unwrap(d->value());
    // A typed variable starts out with its type's default value anyway.
    if (d->value() && isDefaultOf(*d->value(), typeText(*d->type(), abc))) d->value().reset();
  };
  std::vector<Operand*> operators;
  for (Statement* s = body.firstChild(); s; s = s->nextInOrder()) {
    assignment(s);
    varDecl(s);
    // A for loop's init and step are separate statements, so they get the same checks here besides
    // the loop itself.
    if (s->is(StatementKind::For)) {
      assignment(s->init());
      assignment(s->step());
      varDecl(s->init());
    }
    switch (s->kind()) {
      case StatementKind::If:
      case StatementKind::ElseIf:
      case StatementKind::For:
      case StatementKind::While:
      case StatementKind::DoWhile: dropBooleanCast(s->condition(), abc); break;
      default: break;
    }
    operators.clear();
    s->collect(maskOf(OperandKind::Operator), operators);
    for (auto it = operators.rbegin(); it != operators.rend(); ++it) {
      Operand& op = **it;
      OperatorNode& n = *op.operatorNode();
      if (n.code == OperatorCode::LogicalAnd || n.code == OperatorCode::LogicalOr) {
        dropBooleanCast(n.a, abc);
        dropBooleanCast(n.b, abc);
      } else if (n.code == OperatorCode::Not) {
        dropBooleanCast(n.a, abc);
      } else if (isCast(&op)) {
        const String type = typeText(*n.a, abc);
        // Casts to Class, Function, Array or Object are always dropped; any other cast goes only
        // when the value's static type is the same, so int(3) becomes 3 but int(x) stays.
        const bool loose = type == u"Class" || type == u"Function" || type == u"Array" || type == u"Object";
        const String actual = staticType(*n.b, abc);
        if (loose || (!type.empty() && actual == type)) op.moveFrom(std::move(n.b));
      }
    }
  }
}

}  // namespace orvex::as3

