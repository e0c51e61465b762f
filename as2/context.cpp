#include "as2/context.h"

#include "as2/decompiler.h"
#include "as2/names.h"

namespace orvex::as2 {

Context::Context(Decompiler& decompiler, Statement& current, int32_t first, int32_t end)
    : switchScanFloor(first - 1), decompiler_(decompiler), current_(&current), first_(first), end_(end) {}

Context::Context(const Context& outer, Statement& current, int32_t first, int32_t end)
    : switchScanFloor(first - 1),
      decompiler_(outer.decompiler_),
      current_(&current),
      first_(first),
      end_(end),
      pool_(outer.pool_) {
  stack_.shareAll(outer.stack_);
}

const RecordSet& Context::records() const { return decompiler_.records(); }

// ---------------------------------------------------------------------------
// The stack

std::vector<OperandPtr> Context::popMany(int32_t count) {
  std::vector<OperandPtr> out;
  // The reserve is capped by depth(); entries come out top first, so out[0] was the last pushed.
  out.reserve(static_cast<size_t>(std::min(count, depth())));
  for (int32_t i = 0; i < count; ++i) out.push_back(pop());
  return out;
}

void Context::push(OperandPtr operand) {
  // -1 marks an operand with no position yet; it takes the current instruction.
  if (operand->position == -1) operand->position = currentIndex;
  stack_.push(std::move(operand));
}

// ---------------------------------------------------------------------------
// Statements

Statement* Context::append(StatementPtr statement) {
  statement->setInstruction(currentIndex);
  return current_->appendChild(std::move(statement));
}

OperandPtr Context::newTemporary() { return decompiler_.newTemporary(); }

void Context::spillEntry(OperandPtr& entry) {
  const int32_t position = entry->position;
  OperandPtr temporary = newTemporary();
  temporary->position = position;
  auto declaration = makeVarDecl(std::move(entry), temporary->clone(), nullptr);
  declaration->begin = position;
  declaration->end = position + 1;
  // Before the first child that begins at or after the value's position:
  // children are in the order of their code, so look from the end.
  Statement* before = nullptr;
  // E.g. an entry at position 12, children beginning at 5, 12 and 15: the walk stops at 5, so the
  // declaration goes before the child at 12.
  for (Statement* c = current_->lastChild(); c && c->begin >= position; c = c->previous()) before = c;
  current_->insertBefore(std::move(declaration), before);
  entry = std::move(temporary);
}

void Context::spillStack() {
  // Entries of the outer stack come from before this range: only our own
  // can need it.
  for (OperandPtr& entry : stack_.own()) {
    if (!inRange(entry->position)) continue;
    // Temporaries and constants or known names need no spill.
    if (entry->is(OperandKind::Temporary) || isConstantOrKnownName(*entry)) continue;
    spillEntry(entry);
  }
}

void Context::spillReadsOf(const Operand& variable) {
  for (OperandPtr& entry : stack_.own()) {
    if (!inRange(entry->position)) continue;
    // Temporaries numbered from kFirstTemporary on are skipped; any other entry that reads the
    // variable becomes a declaration at its own position.
    if (entry->is(OperandKind::Temporary) && entry->temporaryNumber() >= Decompiler::kFirstTemporary) continue;
    if (entry->count(variable) == 0) continue;
    spillEntry(entry);
  }
}

}  // namespace orvex::as2
