// The movie's own functions: frames, addresses, targets, clips, drag and
// trace.
#include "as2/decompiler.h"
#include "as2/evaluate.h"
#include "as2/evaluate_helpers.h"
#include "code/pseudo_calls.h"

namespace orvex::as2::evaluate {
namespace {

// Calls as statements need every earlier value they might change kept.
Statement* appendCall(Context& context, String name, std::vector<OperandPtr> arguments) {
  // The call becomes a statement, and the appended statement is returned; nothing is pushed.
  return context.append(makeCallStmt(std::move(name), std::move(arguments)));
}

// fscommand(command, arguments) is compiled as a GetURL of the address
// "FSCommand:" + command.
constexpr std::u16string_view kFSCommand = u"FSCommand:";

// The command of an address that starts with "FSCommand:", or null.
OperandPtr fsCommandOf(const Operand& url) {
  // The literal case: "FSCommand:quit" gives the command literal "quit".
  if (url.is(OperandKind::StringLiteral) && url.text.view().starts_with(kFSCommand))
    return makeStringLiteral(String(url.text.view().substr(kFSCommand.size())));
  const OperatorNode* add = url.operatorNode();
  // The concatenated case: "FSCommand:" + cmd gives a clone of cmd. Only an exact prefix literal
  // on the left of the Add counts.
  if (add && add->code == OperatorCode::Add && add->a && add->b && add->a->is(OperandKind::StringLiteral) &&
      add->a->text == kFSCommand)
    return add->b->clone();
  return nullptr;
}

// x of x + 16384 or 16384 + x; null for anything else.
OperandPtr withoutDepthOffset(const Operand& depth) {
  const OperatorNode* add = depth.operatorNode();
  if (!add || add->code != OperatorCode::Add || !add->a || !add->b) return nullptr;
  auto isOffset = [](const Operand& o) {
    double n;
    // String literals are excluded even when they convert to 16384, so "16384" + x is left alone.
    return !o.is(OperandKind::StringLiteral) && o.toNumber(n) && n == 16384.0;
  };
  if (isOffset(*add->b)) return add->a->clone();
  if (isOffset(*add->a)) return add->b->clone();
  return nullptr;
}

}  // namespace

bool movieCall(Context& context, const ActionRecord& record) {
  appendCall(context, String(actionInfo(record.code).function), {});
  return true;
}

bool gotoFrame(Context& context, const ActionRecord& record) {
  // The argument written is one more than the record's frame: frame 0 becomes gotoAndStop(1).
  appendCall(context, u"gotoAndStop", argumentsOf(makeInteger(record.as<ActionGotoFrame>().frame + 1)));
  return true;
}

bool gotoLabel(Context& context, const ActionRecord& record) {
  appendCall(context, u"gotoAndStop", argumentsOf(makeStringLiteral(record.as<ActionGotoLabel>().label)));
  return true;
}

bool gotoFrame2(Context& context, const ActionRecord& record) {
  const auto& go = record.as<ActionGotoFrame2>();
  OperandPtr frame = context.pop();
  // With a scene bias, a numeric frame that is not a string folds in the bias: frame 4 with bias
  // 10 gives 14. A string or computed frame gets "+ bias" instead.
  if (go.flags & ActionGotoFrame2::kSceneBias) {
    double number;
    if (frame->toNumber(number) && !frame->is(OperandKind::StringLiteral))
      frame = makeInteger(static_cast<int32_t>(number) + go.sceneBias);
    else
      frame = makeOperator(OperatorCode::Add, std::move(frame), makeInteger(go.sceneBias));
  }
  // The play flag selects gotoAndPlay; without it the call is gotoAndStop.
  appendCall(context, (go.flags & ActionGotoFrame2::kPlay) ? u"gotoAndPlay" : u"gotoAndStop",
             argumentsOf(std::move(frame)));
  return true;
}

bool getURL(Context& context, const ActionRecord& record) {
  const auto& get = record.as<ActionGetURL>();
  // A static address such as "FSCommand:quit" with target "true" becomes fscommand("quit",
  // "true"). An empty target adds no second argument.
  if (get.url.view().starts_with(kFSCommand)) {
    std::vector<OperandPtr> arguments = argumentsOf(makeStringLiteral(String(get.url.view().substr(kFSCommand.size()))));
    if (!get.target.empty()) arguments.push_back(makeStringLiteral(get.target));
    appendCall(context, u"fscommand", std::move(arguments));
    return true;
  }
  appendCall(context, u"getURL", argumentsOf(makeStringLiteral(get.url), makeStringLiteral(get.target)));
  return true;
}

bool getURL2(Context& context, const ActionRecord& record) {
  const uint8_t flags = record.as<ActionGetURL2>().flags;
  OperandPtr target = context.pop();
  OperandPtr url = context.pop();
  context.spillStack();
  const uint8_t method = flags & ActionGetURL2::kMethodMask;
  // An fscommand is recognized only when the method is 0 and neither load flag is set. Any other
  // combination falls through to the general forms below.
  if (method == 0 && !(flags & (ActionGetURL2::kLoadVariables | ActionGetURL2::kLoadTarget))) {
    if (OperandPtr command = fsCommandOf(*url)) {
      std::vector<OperandPtr> arguments = argumentsOf(std::move(command));
      // A target that is an empty string literal is dropped. A computed target is always kept.
      if (!target->is(OperandKind::StringLiteral) || !target->text.empty()) arguments.push_back(std::move(target));
      appendCall(context, u"fscommand", std::move(arguments));
      return true;
    }
  }
  std::vector<OperandPtr> arguments = argumentsOf(std::move(url), std::move(target));
  // Method 1 writes "GET", and any other nonzero method writes "POST".
  if (method != 0) arguments.push_back(makeStringLiteral(method == 1 ? u"GET" : u"POST"));
  // loadVariables wins over loadMovie when both flags are set. With neither flag set, the call is
  // getURL.
  const char16_t* name = (flags & ActionGetURL2::kLoadVariables) ? u"loadVariables"
                         : (flags & ActionGetURL2::kLoadTarget)  ? u"loadMovie"
                                                                 : u"getURL";
  appendCall(context, name, std::move(arguments));
  return true;
}

bool setTarget(Context& context, const ActionRecord& record) {
  appendCall(context, pseudo::kSetTarget, argumentsOf(makeStringLiteral(record.as<ActionSetTarget>().target)));
  return true;
}

bool setTarget2(Context& context, const ActionRecord&) {
  // Unlike setTarget, the target here is whatever expression was popped, not a literal from the
  // record.
  appendCall(context, pseudo::kSetTarget, argumentsOf(context.pop()));
  return true;
}

bool call(Context& context, const ActionRecord&) {
  appendCall(context, u"call", argumentsOf(context.pop()));
  return true;
}

bool trace(Context& context, const ActionRecord&) {
  appendCall(context, u"trace", argumentsOf(context.pop()));
  return true;
}

bool removeSprite(Context& context, const ActionRecord&) {
  appendCall(context, u"removeMovieClip", argumentsOf(context.pop()));
  return true;
}

bool cloneSprite(Context& context, const ActionRecord&) {
  OperandPtr depth = context.pop();
  OperandPtr target = context.pop();
  OperandPtr source = context.pop();
  // The authoring tool adds 16384 to the depth the script gives (other
  // compilers do not: a constant depth below 16384 stays as it is).
  int32_t constant;
  // A constant depth of 16390 becomes 6, and 100 stays 100.
  if (depth->toInteger(constant))
    depth = makeInteger(constant >= 16384 ? constant - 16384 : constant);
  else if (OperandPtr written = withoutDepthOffset(*depth))
    depth = std::move(written);
  else
    depth = makeOperator(OperatorCode::Subtract, std::move(depth), makeInteger(16384));
  appendCall(context, u"duplicateMovieClip", argumentsOf(std::move(source), std::move(target), std::move(depth)));
  return true;
}

bool startDrag(Context& context, const ActionRecord&) {
  OperandPtr target = context.pop();
  OperandPtr lock = context.pop();
  OperandPtr constrain = context.pop();
  std::vector<OperandPtr> arguments = argumentsOf(std::move(target), std::move(lock));
  // Only when constrain converts to true are four more operands popped. y2 is on top, so the
  // arguments read (target, lock, x1, y1, x2, y2).
  if (constrain->toBoolean()) {
    OperandPtr y2 = context.pop();
    OperandPtr x2 = context.pop();
    OperandPtr y1 = context.pop();
    OperandPtr x1 = context.pop();
    arguments.push_back(std::move(x1));
    arguments.push_back(std::move(y1));
    arguments.push_back(std::move(x2));
    arguments.push_back(std::move(y2));
  }
  appendCall(context, u"startDrag", std::move(arguments));
  return true;
}

}  // namespace orvex::as2::evaluate
