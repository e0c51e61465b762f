/*
 * Rebuilds raw stack operands into the source forms that the call, variable and timeline actions
 * share. Strings that hold valid identifiers are turned into identifiers in place, tagged with the
 * role the caller gives. Member names are merged into dotted identifiers when the object is itself
 * a name, and are indexed when they are not valid identifiers. Counts are checked against the
 * current stack depth before callers pop the entries they describe. Results whose evaluation has
 * effects are bound to fresh temporaries, so a declaration is appended in byte-code order while
 * only the temporary travels on the stack.
 */
#include "as2/evaluate_helpers.h"

#include "as2/decompiler.h"
#include "as2/evaluate.h"
#include "as2/names.h"
#include "code/statement.h"

namespace orvex::as2 {

OperandPtr asName(OperandPtr operand, NameRole role) {
  // The operand is changed in place and the same pointer is returned. A string such as "my var"
  // stays a literal.
  if (operand->is(OperandKind::StringLiteral) && isValidIdentifier(operand->text.view())) operand->makeIdentifier(role);
  return operand;
}

OperandPtr memberAccess(OperandPtr object, OperandPtr name, bool isMethod) {
  const NameRole role = isMethod ? NameRole::MethodName : NameRole::PropertyName;
  if (!name->is(OperandKind::StringLiteral) || !isValidIdentifier(name->text.view()))
    return makeOperator(OperatorCode::Index, std::move(object), std::move(name));
  name->makeIdentifier(role);
  // Names merge only when the object is an identifier: identifier a and name "b" give identifier
  // a.b, while a call result f() and "b" give a Member node.
  if (!object->is(OperandKind::Identifier)) return makeOperator(OperatorCode::Member, std::move(object), std::move(name));
  // a.b.c prints as one dotted name.
  String dotted = object->text;
  dotted.append(u'.');
  dotted.append(name->text);
  OperandPtr merged = makeIdentifier(std::move(dotted), role);
  // The merged name keeps the object's position, not the name's.
  merged->position = object->position;
  return merged;
}

bool popCount(Context& context, const ActionRecord& record, int32_t& count) {
  OperandPtr value = context.pop();
  if (!value->toInteger(count)) {
    fail(context, record, String::format(u"the count of %s is not a constant", actionName(record.code)));
    return false;
  }
  // A count may reach below the values of the range (they come from the
  // code around it), but never far beyond all there are.
  if (count < 0 || count > context.depth() + 64) {
    fail(context, record, String::format(u"the count of %s (%d) exceeds the stack", actionName(record.code), count));
    return false;
  }
  return true;
}

void pushThroughTemporary(Context& context, OperandPtr expression) {
  OperandPtr temporary = context.newTemporary();
  // The declaration takes a clone of the temporary while the original is pushed, so the statement
  // and later readers each own their own operand.
  context.append(makeVarDecl(std::move(expression), temporary->clone(), nullptr));
  context.push(std::move(temporary));
}

std::u16string_view calleeText(const Statement& call) {
  // An empty view is returned for any statement that is not a call statement, has no call, or has
  // no callee.
  if (!call.is(StatementKind::CallStmt) || !call.call() || !call.call()->callee) return {};
  return nameText(*call.call()->callee);
}

}  // namespace orvex::as2
