/*
 * Shared steps for folding temporaries: finding the temporary a statement defines, keeping the
 * side effects of a definition that nothing reads as a statement of its own, and putting a value
 * in place of a temporary. Replacement first collects every Temporary-kind operand under the root
 * and only then assigns into the ones equal to `temporary`, so the operands of an assigned value
 * are never scanned for it.
 */
#include "code/temporaries.h"

#include <vector>

namespace orvex {
namespace {

constexpr OperandMask kTemporary = maskOf(OperandKind::Temporary);

void replaceAmong(const std::vector<Operand*>& found, const Operand& temporary, const Operand& value) {
  for (Operand* t : found)
    if (t->equals(temporary)) t->assignFrom(value);
}

}  // namespace

Operand* definedTemporary(Statement& s, bool declarations) {
  Operand* target = nullptr;
  if (s.is(StatementKind::Assign)) target = s.target().get();
  // Assign and VarDecl are distinct kinds, so at most one of these two lines sets `target`.
  if (declarations && s.is(StatementKind::VarDecl)) target = s.name().get();
  return target && target->is(OperandKind::Temporary) ? target : nullptr;
}

StatementPtr effectStatement(OperandPtr value) {
  if (value->is(OperandKind::Call)) {
    auto call = std::make_unique<CallNode>();
    // The callee and arguments are moved out, leaving the call node inside `value` empty; `value`
    // itself is released when this function returns.
    call->callee = std::move(value->call()->callee);
    call->arguments = std::move(value->call()->arguments);
    return makeCallStmt(std::move(call));
  }
  return makeExprStmt(std::move(value));
}

StatementPtr effectsOfUnread(Statement& definition) {
  // The value leaves `definition` even when null is returned, so the definition has no value
  // afterwards either way.
  OperandPtr value = std::move(definition.value());
  if (!value || !value->hasSideEffects()) return nullptr;
  StatementPtr kept = effectStatement(std::move(value));
  kept->begin = definition.begin;
  kept->end = definition.end;
  return kept;
}

void replaceTemporary(Operand& within, const Operand& temporary, const Operand& value) {
  std::vector<Operand*> found;
  within.collect(kTemporary, found);
  replaceAmong(found, temporary, value);
}

void replaceTemporary(Statement& within, const Operand& temporary, const Operand& value) {
  std::vector<Operand*> found;
  within.collect(kTemporary, found);
  replaceAmong(found, temporary, value);
}

}  // namespace orvex
