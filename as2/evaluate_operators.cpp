// Values computed from values: arithmetic, comparison, logic, bits,
// strings and conversions. None of them appends a statement.
#include "as2/evaluate.h"
#include "as2/evaluate_helpers.h"

namespace orvex::as2::evaluate {
namespace {

// The all-ones word that ~x is compiled with: x ^ 4294967295.
bool isAllOnes(const Operand& operand) {
  // Only a Double operand matches, and its value is compared exactly.
  return operand.is(OperandKind::Double) && operand.doubleValue() == 4294967295.0;
}

}  // namespace

bool binaryOperator(Context& context, const ActionRecord& record) {
  // b was on top, so pushing 5 and then 3 for a subtraction gives 5 - 3, in source order. The
  // operator comes from the action's table entry.
  OperandPtr b = context.pop();
  OperandPtr a = context.pop();
  context.push(makeOperator(actionInfo(record.code).op, std::move(a), std::move(b)));
  return true;
}

bool bitXor(Context& context, const ActionRecord&) {
  OperandPtr b = context.pop();
  OperandPtr a = context.pop();
  // The all-ones word may sit on either side: both x ^ 4294967295 and 4294967295 ^ x become ~x.
  // Any other pair stays a plain xor.
  if (isAllOnes(*b))
    context.push(makeOperator(OperatorCode::BitNot, std::move(a)));
  else if (isAllOnes(*a))
    context.push(makeOperator(OperatorCode::BitNot, std::move(b)));
  else
    context.push(makeOperator(OperatorCode::BitXor, std::move(a), std::move(b)));
  return true;
}

bool logicalNot(Context& context, const ActionRecord&) {
  context.push(makeOperator(OperatorCode::Not, context.pop()));
  return true;
}

bool increment(Context& context, const ActionRecord& record) {
  // The popped value is combined with the constant 1 by the operator from the action's table
  // entry, so x becomes, for example, x + 1.
  context.push(makeOperator(actionInfo(record.code).op, context.pop(), makeInteger(1)));
  return true;
}

bool typeOf(Context& context, const ActionRecord&) {
  context.push(makeOperator(OperatorCode::TypeOf, context.pop()));
  return true;
}

bool builtinFunction(Context& context, const ActionRecord& record) {
  // The function name comes from the action's table entry, and the one popped value is its only
  // argument. The call is pushed directly, with no temporary.
  context.push(makeCall(String(actionInfo(record.code).function), context.pop()));
  return true;
}

bool stringExtract(Context& context, const ActionRecord& record) {
  // The count is on top, then the index, then the string. Popping in that order lets the call read
  // name(string, index, count).
  OperandPtr count = context.pop();
  OperandPtr index = context.pop();
  OperandPtr string = context.pop();
  const String name(actionInfo(record.code).function);
  context.push(makeCall(name, std::move(string), std::move(index), std::move(count)));
  return true;
}

bool getTime(Context& context, const ActionRecord&) {
  // Takes no operands and pushes the call as a value.
  context.push(makeCall(u"getTimer"));
  return true;
}

bool conversion(Context& context, const ActionRecord& record) {
  const String type(actionInfo(record.code).function);
  // The type name comes from the action's table entry and is tagged as a TypeName identifier.
  context.push(makeOperator(OperatorCode::Cast, makeIdentifier(type, NameRole::TypeName), context.pop()));
  return true;
}

bool castOp(Context& context, const ActionRecord&) {
  OperandPtr object = context.pop();
  // The object sits above the type. A type given as a valid-identifier string becomes a
  // FunctionName identifier.
  OperandPtr type = asName(context.pop(), NameRole::FunctionName);
  context.push(makeOperator(OperatorCode::Cast, std::move(type), std::move(object)));
  return true;
}

}  // namespace orvex::as2::evaluate
