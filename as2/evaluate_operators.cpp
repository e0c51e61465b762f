// Values computed from values: arithmetic, comparison, logic, bits,
// strings and conversions. None of them appends a statement.
#include "as2/evaluate.h"
#include "as2/evaluate_helpers.h"

namespace orvex::as2::evaluate {
namespace {

OperatorCode binaryCode(ActionCode action) {
  switch (action) {
    case ActionCode::Add:
    case ActionCode::Add2:
    case ActionCode::StringAdd: return OperatorCode::Add;
    case ActionCode::Subtract: return OperatorCode::Subtract;
    case ActionCode::Multiply: return OperatorCode::Multiply;
    case ActionCode::Divide: return OperatorCode::Divide;
    case ActionCode::Modulo: return OperatorCode::Modulo;
    case ActionCode::Equals:
    case ActionCode::Equals2:
    case ActionCode::StringEquals: return OperatorCode::Equal;
    case ActionCode::StrictEquals: return OperatorCode::StrictEqual;
    case ActionCode::Less:
    case ActionCode::Less2:
    case ActionCode::StringLess: return OperatorCode::Less;
    case ActionCode::Greater:
    case ActionCode::StringGreater: return OperatorCode::Greater;
    case ActionCode::And: return OperatorCode::LogicalAnd;
    case ActionCode::Or: return OperatorCode::LogicalOr;
    case ActionCode::BitAnd: return OperatorCode::BitAnd;
    case ActionCode::BitOr: return OperatorCode::BitOr;
    case ActionCode::BitLShift: return OperatorCode::ShiftLeft;
    case ActionCode::BitRShift: return OperatorCode::ShiftRight;
    case ActionCode::BitURShift: return OperatorCode::UnsignedShiftRight;
    default: return OperatorCode::InstanceOf;
  }
}

// The all-ones word that ~x is compiled with: x ^ 4294967295.
bool isAllOnes(const Operand& operand) {
  return operand.is(OperandKind::Double) && operand.doubleValue() == 4294967295.0;
}

}  // namespace

bool binaryOperator(Context& context, const ActionRecord& record) {
  OperandPtr b = context.pop();
  OperandPtr a = context.pop();
  context.push(makeOperator(binaryCode(record.action()), std::move(a), std::move(b)));
  return true;
}

bool bitXor(Context& context, const ActionRecord&) {
  OperandPtr b = context.pop();
  OperandPtr a = context.pop();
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
  const OperatorCode code = record.action() == ActionCode::Increment ? OperatorCode::Add : OperatorCode::Subtract;
  context.push(makeOperator(code, context.pop(), makeInteger(1)));
  return true;
}

bool typeOf(Context& context, const ActionRecord&) {
  context.push(makeOperator(OperatorCode::TypeOf, context.pop()));
  return true;
}

bool builtinFunction(Context& context, const ActionRecord& record) {
  const char16_t* name = u"random";
  switch (record.action()) {
    case ActionCode::ToInteger: name = u"int"; break;
    case ActionCode::CharToAscii: name = u"ord"; break;
    case ActionCode::AsciiToChar: name = u"chr"; break;
    case ActionCode::MBCharToAscii: name = u"mbord"; break;
    case ActionCode::MBAsciiToChar: name = u"mbchr"; break;
    case ActionCode::StringLength: name = u"length"; break;
    case ActionCode::MBStringLength: name = u"mblength"; break;
    case ActionCode::TargetPath: name = u"targetPath"; break;
    default: break;
  }
  context.push(makeCall(name, context.pop()));
  return true;
}

bool stringExtract(Context& context, const ActionRecord& record) {
  OperandPtr count = context.pop();
  OperandPtr index = context.pop();
  OperandPtr string = context.pop();
  const char16_t* name = record.action() == ActionCode::StringExtract ? u"substring" : u"mbsubstring";
  context.push(makeCall(name, std::move(string), std::move(index), std::move(count)));
  return true;
}

bool getTime(Context& context, const ActionRecord&) {
  context.push(makeCall(u"getTimer"));
  return true;
}

bool conversion(Context& context, const ActionRecord& record) {
  const char16_t* type = record.action() == ActionCode::ToNumber ? u"Number" : u"String";
  context.push(makeOperator(OperatorCode::Cast, makeIdentifier(type, NameRole::TypeName), context.pop()));
  return true;
}

bool castOp(Context& context, const ActionRecord&) {
  OperandPtr object = context.pop();
  OperandPtr type = asName(context.pop(), NameRole::FunctionName);
  context.push(makeOperator(OperatorCode::Cast, std::move(type), std::move(object)));
  return true;
}

}  // namespace orvex::as2::evaluate
