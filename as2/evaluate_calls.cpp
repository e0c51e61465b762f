// Calls, construction, deletion, array and object literals, the class
// plumbing of compiled classes, and leaving a function.
#include "as2/evaluate.h"
#include "as2/evaluate_helpers.h"
#include "code/pseudo_calls.h"

namespace orvex::as2::evaluate {

using namespace std::string_view_literals;

// Pops the callee first, then the count, then that many arguments. asName turns a string literal
// holding a valid identifier into a FunctionName identifier, so a pushed "foo" prints as foo(...),
// while a name that is no identifier stays a string. When popCount rejects the count, the action
// fails after the name has already been popped.
bool callFunction(Context& context, const ActionRecord& record) {
  OperandPtr name = asName(context.pop(), NameRole::FunctionName);
  int32_t count;
  if (!popCount(context, record, count)) return false;
  std::vector<OperandPtr> arguments = context.popMany(count);
  // The call is not pushed bare: it is bound to a temporary, so a statement for it is appended at
  // this point of the byte code.
  pushThroughTemporary(context, makeCall(std::move(name), std::move(arguments)));
  return true;
}

namespace {

// CallMethod and NewMethod: the method, the object and the arguments off
// the stack, as a call of object.method (of the object itself when the
// method name is empty or undefined). Null after a failure.
OperandPtr methodCall(Context& context, const ActionRecord& record) {
  OperandPtr name = context.pop();
  OperandPtr object = context.pop();
  int32_t count;
  if (!popCount(context, record, count)) return nullptr;
  std::vector<OperandPtr> arguments = context.popMany(count);
  const bool callsObject = name->is(OperandKind::Undefined) || (name->is(OperandKind::StringLiteral) && name->text.empty());
  // With isMethod set, a valid-identifier name becomes a MethodName. For example, identifier
  // object a and name "b" merge into the dotted identifier a.b.
  OperandPtr callee = callsObject ? std::move(object) : memberAccess(std::move(object), std::move(name), true);
  return makeCall(std::move(callee), std::move(arguments));
}

}  // namespace

// Builds the call that NewMethod shares and stores it in a temporary whose name is pushed. Returns
// false only when the count could not be used.
bool callMethod(Context& context, const ActionRecord& record) {
  OperandPtr call = methodCall(context, record);
  if (!call) return false;
  pushThroughTemporary(context, std::move(call));
  return true;
}

bool newObject(Context& context, const ActionRecord& record) {
  // The constructor name is popped before the count, as in callFunction. New wraps the whole call,
  // so new Foo(1, 2) is one expression in its temporary.
  OperandPtr name = asName(context.pop(), NameRole::BuiltinName);
  int32_t count;
  if (!popCount(context, record, count)) return false;
  std::vector<OperandPtr> arguments = context.popMany(count);
  pushThroughTemporary(context,
                       makeOperator(OperatorCode::New, makeCall(std::move(name), std::move(arguments))));
  return true;
}

bool newMethod(Context& context, const ActionRecord& record) {
  OperandPtr call = methodCall(context, record);
  if (!call) return false;
  // New wraps the method call rather than its callee, which gives new o.C(args).
  pushThroughTemporary(context, makeOperator(OperatorCode::New, std::move(call)));
  return true;
}

// The object lies below the name. isMethod is false, so "b" on object a gives delete a.b, while a
// name that is no identifier gives an indexed delete such as delete a["1c"].
bool deleteMember(Context& context, const ActionRecord&) {
  OperandPtr name = context.pop();
  OperandPtr object = context.pop();
  pushThroughTemporary(context, makeOperator(OperatorCode::Delete, memberAccess(std::move(object), std::move(name), false)));
  return true;
}

bool deleteName(Context& context, const ActionRecord&) {
  // A string holding a valid identifier deletes that name. Any other operand is deleted as it
  // stands.
  OperandPtr name = asName(context.pop(), NameRole::PropertyName);
  pushThroughTemporary(context, makeOperator(OperatorCode::Delete, std::move(name)));
  return true;
}

bool initArray(Context& context, const ActionRecord& record) {
  int32_t count;
  if (!popCount(context, record, count)) return false;
  auto elements = std::make_unique<OperandList>();
  elements->items = context.popMany(count);
  // The literal goes straight onto the stack, not through a temporary. A count of 0 gives an empty
  // array literal.
  context.push(makeArrayLiteral(std::move(elements)));
  return true;
}

bool initObject(Context& context, const ActionRecord& record) {
  int32_t count;
  if (!popCount(context, record, count)) return false;
  auto object = std::make_unique<Object>();
  // The entries are sized first so the loop can fill them from the back. For example, with pushes
  // "a", 1, "b", 2 and count 2, the first pops give 2 and "b" into entries[1], then 1 and "a" into
  // entries[0], so the result is {a: 1, b: 2}.
  object->entries.resize(static_cast<size_t>(count));
  // The pairs were pushed in the order they are written: the first popped
  // is the last.
  for (int32_t i = count - 1; i >= 0; --i) {
    OperandPtr value = context.pop();
    OperandPtr name = asName(context.pop(), NameRole::PropertyName);
    object->entries[static_cast<size_t>(i)] = {std::move(name), std::move(value)};
  }
  context.push(makeObjectLiteral(std::move(object)));
  return true;
}

bool extends(Context& context, const ActionRecord&) {
  OperandPtr superclass = context.pop();
  OperandPtr subclass = context.pop();
  // The superclass is on top of the stack. The result is appended as a pseudo call statement, so
  // nothing is pushed for it.
  context.append(makeCallStmt(pseudo::kExtends, std::move(subclass), std::move(superclass)));
  return true;
}

bool implementsOp(Context& context, const ActionRecord& record) {
  // The constructor is popped before the count, so it sat above the count and the interfaces. The
  // interfaces are gathered into one array literal, which becomes the second argument of the
  // pseudo call.
  OperandPtr constructor = context.pop();
  int32_t count;
  if (!popCount(context, record, count)) return false;
  auto interfaces = std::make_unique<OperandList>();
  interfaces->items = context.popMany(count);
  context.append(makeCallStmt(pseudo::kImplements, std::move(constructor), makeArrayLiteral(std::move(interfaces))));
  return true;
}

bool returnValue(Context& context, const ActionRecord&) {
  // The returned value becomes a statement, and nothing is pushed back.
  context.append(makeReturn(context.pop()));
  return true;
}

bool throwValue(Context& context, const ActionRecord&) {
  context.append(makeThrow(context.pop()));
  return true;
}

bool unknown(Context& context, const ActionRecord& record) {
  // Only codes from 0x80 on get here: they carry their length, so the
  // player steps over them, and so does evaluation.
  String text = String::format(u"unknown action 0x%02X", record.code);
  // Only codes at or past kFirstLongAction are read as ActionUnknown with a payload; lower codes
  // keep the bare text. A payload of bytes 01 and 02 adds ": 01 02", and an empty payload adds no
  // colon.
  if (record.code >= kFirstLongAction) {
    const auto& payload = record.as<ActionUnknown>().payload;
    if (!payload.empty()) text.append(u":"sv);
    for (uint8_t byte : payload) text.appendFormat(u" %02X", byte);
  }
  // The action is kept as a comment in the output. Returning true lets evaluation go on past it.
  context.append(makeComment(std::move(text)));
  return true;
}

}  // namespace orvex::as2::evaluate
