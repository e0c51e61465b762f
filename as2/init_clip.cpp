/*
 * Removes from an init clip's top-level statements every Object.registerClass call that binds the
 * given linkage string to a name, and returns that name. A "_global." prefix is stripped from it.
 * Only direct children are checked; calls nested deeper are left in place.
 */
#include "as2/init_clip.h"

namespace orvex::as2 {
namespace {

// A call can stand either as a CallStmt or as an expression statement whose expression is a Call.
// Any other statement yields nullptr.
const CallNode* callOf(const Statement& s) {
  if (s.is(StatementKind::CallStmt)) return s.call();
  if (s.is(StatementKind::ExprStmt) && s.expression() && s.expression()->is(OperandKind::Call))
    return s.expression()->call();
  return nullptr;
}

}  // namespace

String takeRegisteredClass(Statement& initClip, std::u16string_view linkage) {
  String registered;
  Statement* s = initClip.firstChild();
  while (s) {
    const CallNode* call = callOf(*s);
    const bool binds = call && call->callee && call->callee->is(OperandKind::Identifier) &&
                       call->callee->text == u"Object.registerClass" && call->arguments.size() >= 2 &&
                       call->arguments[0] && call->arguments[0]->is(OperandKind::StringLiteral) &&
                       call->arguments[0]->text == linkage && call->arguments[1] &&
                       call->arguments[1]->is(OperandKind::Identifier);
    if (!binds) {
      s = s->next();
      continue;
    }
    // When several calls match, each one overwrites `registered`, so the last one wins.
    registered = call->arguments[1]->text;
    std::u16string_view name = registered.view();
    // "_global." is 8 characters long, so "_global.Foo" becomes "Foo".
    if (name.starts_with(u"_global.")) registered = String(name.substr(8));
    // The loop continues from the statement that removeChild returns, so it does not step on from
    // the removed node.
    s = initClip.removeChild(s);
  }
  return registered;
}

}  // namespace orvex::as2
