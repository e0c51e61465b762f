#include "as2/evaluate_switch.h"

#include <algorithm>
#include <vector>

#include "as2/decompiler.h"
#include "code/pseudo_calls.h"

namespace orvex::as2 {
namespace {

// One case of a chain: its value (null for the default) and where its body
// starts.
struct CasePair {
  const Operand* value;
  int32_t start;
};

bool isCaseTest(const Operand* condition, const Operand* subject) {
  if (!condition) return false;
  const OperatorNode* node = condition->operatorNode();
  if (!node || !node->a || !node->b) return false;
  if (node->code != OperatorCode::NotEqual && node->code != OperatorCode::StrictNotEqual) return false;
  return !subject || node->a->equals(*subject);
}

// Follows the chain of case tests that starts at `head`:
//   if (s != v1) { if (s != v2) { ... %jump(default) } %jump(body 2) }
// with the body of case 1 right after `head`. False when the ifs do not
// form such a chain.
bool followChain(const Statement& head, std::vector<CasePair>& pairs) {
  pairs.clear();
  const Operand* subject = nullptr;
  int32_t start = head.end;
  const Statement* link = &head;
  for (;;) {
    if (!isCaseTest(link->condition(), subject)) return false;
    if (!subject) subject = link->condition()->operatorNode()->a.get();
    pairs.push_back({link->condition()->operatorNode()->b.get(), start});
    if (!link->hasChildren()) break;
    const Statement* first = link->firstChild();
    const Statement* last = link->lastChild();
    if (first != last && first != last->previous()) return false;
    if (isJump(*last)) {
      start = jumpTarget(*last);
      if (first == last) break;
    }
    if (!first->is(StatementKind::If)) return false;
    link = first;
  }
  pairs.push_back({nullptr, start});
  return true;
}

// The bodies of a switch follow one another up to the jump's target.
bool fitsTarget(const std::vector<CasePair>& pairs, int32_t target) {
  int32_t previous = pairs.front().start;
  for (const CasePair& pair : pairs) {
    if (pair.start < previous || pair.start > target) return false;
    previous = pair.start;
  }
  return true;
}

}  // namespace

Task buildSwitchAtJump(Context& context, int32_t target, bool& built) {
  built = false;
  Statement& list = context.current();
  const int32_t current = context.currentIndex;
  // Children looked at by an earlier jump of this range are not looked at
  // again, unless they formed a chain that only that jump's target ruled
  // out.
  int32_t floor = current;
  std::vector<CasePair> pairs;
  Statement* head = nullptr;
  for (Statement* c = list.lastChild(); c && c->begin > context.switchScanFloor; c = c->previous()) {
    if (!c->is(StatementKind::If) || !followChain(*c, pairs)) continue;
    if (fitsTarget(pairs, target)) {
      head = c;
      break;
    }
    floor = std::min(floor, c->begin - 1);
  }
  context.switchScanFloor = floor;
  if (!head) co_return true;

  StatementPtr owned = makeSwitch(head->condition()->operatorNode()->a->clone());
  owned->begin = head->begin;
  owned->end = target;
  Statement* switchStatement = context.append(std::move(owned));
  for (size_t i = 0; i < pairs.size(); ++i) {
    const int32_t start = std::min(pairs[i].start, context.end());
    const int32_t end = std::min(i + 1 < pairs.size() ? pairs[i + 1].start : target, context.end());
    const bool isDefault = !pairs[i].value;
    if (isDefault && start >= end) continue;
    StatementPtr body = isDefault ? makeDefault() : makeCase(pairs[i].value->clone());
    body->begin = start;
    body->end = std::max(start, end);
    Statement* caseStatement = switchStatement->appendChild(std::move(body));
    if (start >= end) continue;
    if (start > current) {
      Context nested(context, *caseStatement, start, end);
      if (!co_await evaluateLoop(nested)) co_return false;
      Statement* last = caseStatement->lastChild();
      if (last && isJump(*last) && jumpTarget(*last) == target) {
        StatementPtr breakStatement = makeBreak();
        breakStatement->begin = last->begin;
        breakStatement->end = last->end;
        caseStatement->insertBefore(std::move(breakStatement), last);
        caseStatement->removeChild(last);
      }
    } else {
      // Already evaluated after the chain: move it in. The body that holds
      // this jump ends with it, as a break; an earlier one falls through.
      Statement* s = head->next();
      while (s && s != switchStatement && s->begin < end) {
        Statement* next = s->next();
        caseStatement->appendChild(list.unlinkChild(s));
        s = next;
      }
      if (end > current) {
        StatementPtr breakStatement = makeBreak();
        breakStatement->setInstruction(current);
        caseStatement->appendChild(std::move(breakStatement));
      }
    }
  }
  list.removeChild(head);
  context.nextIndex = target;
  built = true;
  co_return true;
}

}  // namespace orvex::as2
