// A switch that evaluation did not see (no case ended with a break, so no
// jump revealed it): the case chain is an If whose last link jumps to the
// default, and the case bodies are its following siblings.
#include <vector>

#include "as2/structure_steps.h"
#include "code/pseudo_calls.h"

namespace orvex::as2 {
namespace {

struct CasePair {
  const Operand* value;  // null for the default
  int32_t start;
};

const OperatorNode* caseTest(const Statement& link, const Operand* subject) {
  const Operand* condition = link.condition();
  const OperatorNode* node = condition ? condition->operatorNode() : nullptr;
  if (!node || !node->a || !node->b) return nullptr;
  if (node->code != OperatorCode::NotEqual && node->code != OperatorCode::StrictNotEqual) return nullptr;
  if (subject && !node->a->equals(*subject)) return nullptr;
  return node;
}

// The pairs of the chain starting at `s`; empty when it is none.
std::vector<CasePair> chainOf(const Statement& s) {
  std::vector<CasePair> pairs;
  const Operand* subject = nullptr;
  const Statement* link = &s;
  for (bool firstLink = true;; firstLink = false) {
    const OperatorNode* test = caseTest(*link, subject);
    if (!test) return {};
    subject = test->a.get();
    const Statement* first = link->firstChild();
    if (!first) return {};
    // The body of this case starts after the chain, or where the jump that
    // ends the enclosing link goes.
    const Statement* outerJump = link->parent() ? link->parent()->lastChild() : nullptr;
    const int32_t start = firstLink ? s.end : (outerJump && isJump(*outerJump) ? jumpTarget(*outerJump) : -1);
    if (first == link->lastChild() && isJump(*first)) {
      if (firstLink || start < 0) return {};
      pairs.push_back({test->b.get(), start});
      pairs.push_back({nullptr, jumpTarget(*first)});
      return pairs;
    }
    const Statement* last = link->lastChild();
    if (!first->is(StatementKind::If) || first->next() != last || !isJump(*last) || start < 0) return {};
    pairs.push_back({test->b.get(), start});
    link = first;
  }
}

}  // namespace

Statement* switchFromChain(Statement& s) {
  const std::vector<CasePair> pairs = chainOf(s);
  if (pairs.size() < 2) return nullptr;
  Statement& list = *s.parent();
  const int32_t defaultStart = pairs.back().start;
  int32_t switchEnd = defaultStart;

  StatementPtr owned = makeSwitch(s.condition()->operatorNode()->a->clone());
  owned->begin = s.begin;
  Statement* made = list.insertBefore(std::move(owned), &s);
  Statement* sibling = s.next();
  for (size_t i = 0; i + 1 < pairs.size(); ++i) {
    const int32_t end = pairs[i + 1].start;
    StatementPtr caseOwned = makeCase(pairs[i].value->clone());
    caseOwned->begin = pairs[i].start;
    caseOwned->end = end;
    Statement* caseStatement = made->appendChild(std::move(caseOwned));
    while (sibling && sibling->begin < end) {
      Statement* next = sibling->next();
      if (isJump(*sibling) && jumpTarget(*sibling) >= switchEnd) {
        switchEnd = jumpTarget(*sibling);
        StatementPtr breakStatement = makeBreak();
        breakStatement->begin = sibling->begin;
        breakStatement->end = sibling->end;
        caseStatement->appendChild(std::move(breakStatement));
        list.removeChild(sibling);
        sibling = next;
        break;
      }
      caseStatement->appendChild(list.unlinkChild(sibling));
      sibling = next;
    }
  }
  if (defaultStart < switchEnd) {
    StatementPtr defaultOwned = makeDefault();
    defaultOwned->begin = defaultStart;
    defaultOwned->end = switchEnd;
    Statement* defaultStatement = made->appendChild(std::move(defaultOwned));
    while (sibling && sibling->begin < switchEnd) {
      Statement* next = sibling->next();
      defaultStatement->appendChild(list.unlinkChild(sibling));
      sibling = next;
    }
  }
  made->end = switchEnd;
  list.removeChild(&s);
  return made;
}

}  // namespace orvex::as2
