// A catch block as compiled: catch (e:Type) tests the caught value with a
// cast, if (Type(e) != null) { var e = Type(e); ... }, and rethrows what no
// clause took; catch (e) copies the value into its variable first.
#include "as2/structure_steps.h"
#include "code/pseudo_calls.h"

namespace orvex::as2 {
namespace {

bool isPlainVariable(const Operand& operand) {
  return operand.is(OperandKind::Identifier) && operand.role() == NameRole::LocalName;
}

// The type t of a test t(v) != null on the caught value v; null when the
// condition is not one.
const Operand* testedType(const Statement& test, const Operand& caught) {
  const Operand* condition = test.condition();
  const OperatorNode* node = condition ? condition->operatorNode() : nullptr;
  if (!node || node->code != OperatorCode::NotEqual || !node->a || !node->b || !node->b->is(OperandKind::Null))
    return nullptr;
  const OperatorNode* cast = node->a->operatorNode();
  if (!cast || cast->code != OperatorCode::Cast || !cast->a || !cast->b || !cast->b->equals(caught)) return nullptr;
  return cast->a.get();
}

}  // namespace

Statement* cleanUpCatch(Statement& k) {
  const Operand* caught = k.variable().get();
  if (!caught) return nullptr;
  Statement* last = k.lastChild();
  if (last && last->is(StatementKind::Throw) && last->value() && last->value()->equals(*caught)) {
    k.removeChild(last);
    return &k;
  }
  Statement* first = k.firstChild();
  if (!first) return nullptr;

  if (first->is(StatementKind::If) && first->lastChild() && isJump(*first->lastChild()) &&
      jumpTarget(*first->lastChild()) == k.end) {
    if (const Operand* type = testedType(*first, *caught)) {
      OperandPtr variable = caught->clone();
      Statement* copy = first->firstChild();
      if (isPlainVariable(*caught) && copy != first->lastChild() && copy->is(StatementKind::VarDecl) && copy->value() &&
          copy->value()->equals(*first->condition()->operatorNode()->a)) {
        variable = copy->name()->clone();
        first->removeChild(copy);
      }
      Statement& list = *k.parent();
      StatementPtr typed = makeCatch(std::move(variable), type->clone());
      typed->begin = first->begin;
      typed->end = k.end;
      Statement* made = list.insertBefore(std::move(typed), &k);
      Statement::moveSiblings(first->firstChild(), first->lastChild(), made, nullptr);
      k.begin = first->end;
      k.removeChild(first);
      if (!k.hasChildren()) list.removeChild(&k);
      return made;
    }
  }

  if (isPlainVariable(*caught) && first->is(StatementKind::VarDecl) && first->value() &&
      first->value()->equals(*caught)) {
    k.variable() = first->name()->clone();
    k.removeChild(first);
    return &k;
  }
  if (last && isJump(*last) && jumpTarget(*last) == k.end) {
    k.removeChild(last);
    return &k;
  }
  return nullptr;
}

}  // namespace orvex::as2
