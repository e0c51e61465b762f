// Pass 1: SetTarget actions bracket the code that runs on another clip:
// SetTarget "mc" ... SetTarget "". Each bracket becomes a tellTarget block.
#include <vector>

#include "as2/names.h"
#include "as2/passes.h"
#include "code/pseudo_calls.h"

namespace orvex::as2 {
namespace {

constexpr std::u16string_view kOwnTarget = u"this._target";

const Operand* targetOf(const Statement& setTarget) {
  const CallNode* call = setTarget.call();
  return call && !call->arguments.empty() ? call->arguments[0].get() : nullptr;
}

// The target as text; an expression counts as a target that is neither
// empty nor "this._target".
std::u16string_view targetText(const Statement& setTarget) {
  const Operand* target = targetOf(setTarget);
  if (!target) return {};
  if (target->isAnyOf(maskOf(OperandKind::StringLiteral, OperandKind::NamespaceLiteral, OperandKind::Identifier,
                             OperandKind::AccessNamespace)))
    return target->text.view();
  return u"?";
}

// Brackets the children of one list; lists below go to `pending`.
void bracketList(Statement& list, std::vector<Statement*>& pending) {
  std::vector<Statement*> open;  // the innermost last
  Statement* x = list.firstChild();
  while (x) {
    Statement* next = x->next();
    if (!x->isCallTo(pseudo::kSetTarget)) {
      if (x->hasChildren()) pending.push_back(x);
      if (!open.empty()) {
        open.back()->appendChild(list.unlinkChild(x));
        open.back()->end = x->end;
      }
      x = next;
      continue;
    }
    const std::u16string_view text = targetText(*x);
    bool closed = false;
    if (text.empty()) {
      const bool ownTargetFollows = next && next->isCallTo(pseudo::kSetTarget) && targetText(*next) == kOwnTarget;
      if (open.size() == 1 || (open.size() > 1 && ownTargetFollows)) {
        open.back()->end = x->end;
        open.pop_back();
        closed = true;
      }
    }
    if (!closed && text != kOwnTarget) {
      const Operand* target = targetOf(*x);
      StatementPtr block = makeTellTarget(target ? target->clone() : makeStringLiteral(String()));
      block->begin = x->begin;
      block->end = x->end;
      Statement* added = open.empty() ? list.insertBefore(std::move(block), x) : open.back()->appendChild(std::move(block));
      open.push_back(added);
    }
    list.removeChild(x);
    x = next;
  }
}

}  // namespace

void buildTellTargets(Statement& root) {
  std::vector<Statement*> pending{&root};
  while (!pending.empty()) {
    Statement* list = pending.back();
    pending.pop_back();
    bracketList(*list, pending);
  }
}

}  // namespace orvex::as2
