// The stack, variables, members, properties and registers.
#include "as2/decompiler.h"
#include "as2/evaluate.h"
#include "as2/evaluate_helpers.h"
#include "as2/names.h"

namespace orvex::as2::evaluate {
namespace {

// A variable path as GetVariable and SetVariable take it: a name, or
// names joined by dots ("_root.score"), which reads as that name.
bool isNamePath(std::u16string_view text) {
  // Each piece between dots must be a valid identifier. The loop ends after checking the piece
  // that has no dot after it.
  for (;;) {
    const size_t dot = text.find(u'.');
    if (!isValidIdentifier(text.substr(0, dot))) return false;
    if (dot == std::u16string_view::npos) return true;
    text.remove_prefix(dot + 1);
  }
}

bool isVariableName(const Operand& operand) {
  // Only string literals qualify; an identifier or a computed operand is never treated as a
  // variable path here.
  return operand.is(OperandKind::StringLiteral) && isNamePath(operand.text.view());
}

OperandPtr pushValue(Context& context, const PushValue& value) {
  using Type = PushValue::Type;
  switch (value.type) {
    case Type::String: return makeStringLiteral(value.text);
    // Float values are narrowed to float before becoming a literal.
    case Type::Float: return makeFloat(static_cast<float>(value.number));
    case Type::Null: return makeNull();
    case Type::Undefined: return makeUndefined();
    case Type::Register: {
      // A register read yields a clone of the stored value. A register with nothing stored reads
      // as undefined.
      const Operand* stored = context.decompiler().registerValue(static_cast<uint8_t>(value.integer));
      if (!stored) return makeUndefined();
      OperandPtr read = stored->clone();
      // The clone is given position -1 rather than keeping the position of the store.
      read->position = -1;
      return read;
    }
    case Type::Boolean: return makeBoolean(value.integer != 0);
    case Type::Double: return makeDouble(value.number);
    case Type::Integer: return makeInteger(value.integer);
    case Type::Constant8:
    case Type::Constant16: {
      const std::vector<String>* pool = context.constantPool();
      // When there is no pool, or the index is past its end, an empty string literal is returned
      // and evaluation does not fail.
      if (!pool || value.integer >= static_cast<int32_t>(pool->size())) return makeStringLiteral(String());
      return makeStringLiteral((*pool)[static_cast<size_t>(value.integer)]);
    }
  }
  // Reached only for a type value that the switch does not list.
  return makeUndefined();
}

}  // namespace

bool push(Context& context, const ActionRecord& record) {
  // Values go onto the stack in record order, so the last value of the record ends up on top.
  for (const PushValue& value : record.as<ActionPush>().values) context.push(pushValue(context, value));
  return true;
}

bool pop(Context& context, const ActionRecord&) {
  context.pop();
  return true;
}

bool pushDuplicate(Context& context, const ActionRecord&) {
  OperandPtr value = context.pop();
  // Temporaries, and values that isConstantOrKnownName accepts, are duplicated by clone alone.
  if (!value->is(OperandKind::Temporary) && !isConstantOrKnownName(*value)) {
    // The value is computed once: keep it in a temporary read twice.
    OperandPtr temporary = context.newTemporary();
    // The temporary takes the value's position, so it stands where the value came from.
    temporary->position = value->position;
    context.append(makeVarDecl(std::move(value), temporary->clone(), nullptr));
    value = std::move(temporary);
  }
  OperandPtr copy = value->clone();
  context.push(std::move(value));
  context.push(std::move(copy));
  return true;
}

bool stackSwap(Context& context, const ActionRecord&) {
  // a, the old top, is pushed first, so it ends up below b.
  OperandPtr a = context.pop();
  OperandPtr b = context.pop();
  context.push(std::move(a));
  context.push(std::move(b));
  return true;
}

bool constantPool(Context& context, const ActionRecord& record) {
  // Stores a pointer into the record, which later Constant8 and Constant16 pushes index.
  context.setConstantPool(&record.as<ActionConstantPool>().constants);
  return true;
}

bool getVariable(Context& context, const ActionRecord&) {
  OperandPtr name = context.pop();
  // "_root.score" becomes the identifier _root.score. A computed name such as "a" + i becomes
  // eval("a" + i).
  if (isVariableName(*name)) {
    name->makeIdentifier(NameRole::LocalName);
    context.push(std::move(name));
  } else {
    context.push(makeCall(u"eval", std::move(name)));
  }
  return true;
}

bool setVariable(Context& context, const ActionRecord&) {
  OperandPtr value = context.pop();
  OperandPtr name = context.pop();
  context.spillStack();
  if (isVariableName(*name)) {
    name->makeIdentifier(NameRole::LocalName);
    context.append(makeAssign(std::move(value), std::move(name)));
  } else {
    // A name that is no variable path is assigned through set(name, value).
    context.append(makeCallStmt(u"set", std::move(name), std::move(value)));
  }
  return true;
}

bool defineLocal(Context& context, const ActionRecord& record) {
  // DefineLocal has a value above the name. The other action handled here pops only the name and
  // leaves value null, which gives a declaration with no initializer, such as var x.
  OperandPtr value = record.action() == ActionCode::DefineLocal ? context.pop() : nullptr;
  OperandPtr name = context.pop();
  // Unlike isVariableName, this also accepts an operand that is already an Identifier, and it
  // tests the text as one identifier, not as a dotted path.
  const bool isName = (name->is(OperandKind::StringLiteral) || name->is(OperandKind::Identifier)) &&
                      isValidIdentifier(name->text.view());
  if (isName) {
    name->makeIdentifier(NameRole::LocalName);
    context.append(makeVarDecl(std::move(value), std::move(name), nullptr));
  } else {
    // A computed name cannot be declared in source; set() gives it its value.
    context.append(makeCallStmt(u"set", std::move(name), value ? std::move(value) : makeUndefined()));
  }
  return true;
}

bool getMember(Context& context, const ActionRecord&) {
  OperandPtr name = context.pop();
  OperandPtr object = context.pop();
  // Pushed as a value, with no statement appended: a and "b" give a.b.
  context.push(memberAccess(std::move(object), std::move(name), false));
  return true;
}

bool setMember(Context& context, const ActionRecord&) {
  OperandPtr value = context.pop();
  OperandPtr name = context.pop();
  OperandPtr object = context.pop();
  // The object is lowest, then the name, with the value on top. The member assignment becomes a
  // statement.
  context.append(makeAssign(std::move(value), memberAccess(std::move(object), std::move(name), false)));
  return true;
}

bool getProperty(Context& context, const ActionRecord&) {
  OperandPtr index = context.pop();
  OperandPtr target = context.pop();
  int32_t number;
  // Only an integer index that propertyName knows gives a name. Anything else leaves property
  // empty, and the raw index is used.
  const std::u16string_view property = index->toInteger(number) ? propertyName(number) : std::u16string_view();
  if (property.empty()) {
    context.push(makeCall(u"getProperty", std::move(target), std::move(index)));
  } else if (target->is(OperandKind::StringLiteral) && target->text.empty()) {
    // A property of the clip the script runs in: written _x alone.
    context.push(makeIdentifier(String(property), NameRole::PropertyName));
  } else {
    // A named property of another clip is read as getProperty(target, _x), with the property
    // written as a name.
    context.push(makeCall(u"getProperty", std::move(target), makeIdentifier(String(property), NameRole::PropertyName)));
  }
  return true;
}

bool setProperty(Context& context, const ActionRecord&) {
  OperandPtr value = context.pop();
  OperandPtr index = context.pop();
  OperandPtr target = context.pop();
  context.spillStack();
  int32_t number;
  const std::u16string_view property = index->toInteger(number) ? propertyName(number) : std::u16string_view();
  if (property.empty()) {
    // An unknown property index is passed through as given to setProperty.
    context.append(makeCallStmt(u"setProperty", std::move(target), std::move(index), std::move(value)));
  } else if (target->is(OperandKind::StringLiteral) && target->text.empty()) {
    // An empty target string means the running clip, so the store is written as _x = value.
    context.append(makeAssign(std::move(value), makeIdentifier(String(property), NameRole::PropertyName)));
  } else {
    context.append(makeCallStmt(u"setProperty", std::move(target),
                                makeIdentifier(String(property), NameRole::PropertyName), std::move(value)));
  }
  return true;
}

bool storeRegister(Context& context, const ActionRecord& record) {
  const uint8_t r = record.as<ActionStoreRegister>().registerNumber;
  Decompiler& decompiler = context.decompiler();
  OperandPtr value = context.pop();
  const Operand* name = decompiler.registerName(r);
  OperandPtr pushed;
  // A value equal to the register's recorded name is pushed back as it is, with no statement
  // appended.
  if (name && value->equals(*name)) {
    // Storing the variable into its own register changes nothing.
    pushed = std::move(value);
  } else if (!decompiler.keepsRegisterVariables()) {
    // Outside a DefineFunction2 body registers are scratch space: each
    // store starts a value of its own, kept in a fresh temporary.
    OperandPtr target = context.newTemporary();
    // The temporary is placed at the current instruction index.
    target->position = context.currentIndex;
    context.append(makeVarDecl(std::move(value), target->clone(), nullptr));
    // Recording the temporary as the register's name lets a later store of that same temporary
    // into this register be recognized as no change.
    decompiler.setRegisterName(r, target->clone());
    pushed = std::move(target);
  } else {
    // In a DefineFunction2 body a register keeps one variable: its recorded name, or, when it has
    // none, a temporary made for the register number.
    OperandPtr target = name ? name->clone() : makeTemporary(r);
    target->position = context.currentIndex;
    // A named register is simply assigned. An unnamed register, or one flagged as declared by a
    // for, gets a var declaration, and the flag is then cleared so later stores assign.
    if (name && !decompiler.registerDeclaredByFor(r)) {
      context.append(makeAssign(std::move(value), target->clone()));
    } else {
      context.append(makeVarDecl(std::move(value), target->clone(), nullptr));
      if (!name) decompiler.setRegisterName(r, target->clone());
      decompiler.setRegisterDeclaredByFor(r, false);
    }
    // Reads of the target still on the stack are spilled before the new value is pushed.
    context.spillReadsOf(*target);
    pushed = std::move(target);
  }
  // The register's value becomes the pushed name, so a later register push reads that name rather
  // than the stored expression.
  decompiler.setRegisterValue(r, pushed->clone());
  context.push(std::move(pushed));
  return true;
}

}  // namespace orvex::as2::evaluate
