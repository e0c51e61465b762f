// Pass 4: folding temporaries back into the expressions that read them.
//
// Evaluation stores every call and every value that a later statement
// could change into a temporary, at the place it was computed. A temporary
// defined once and read once in the very next statement goes back into
// that read; one whose value is a constant or a name that never changes
// replaces all its reads; the rest keep their declarations and are
// numbered 1, 2, 3, ... (__u1, __u2, ...).
//
// Definitions are VarDecl and Assign statements whose target is a
// temporary; reads are the temporaries elsewhere in a statement's own
// operands (never those of its children). Where a read lies is remembered
// when it is counted; a statement whose value moves into the next one
// forwards to it, so the place stays known without searching again.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "as2/decompiler.h"
#include "as2/names.h"
#include "as2/passes.h"
#include "code/temporaries.h"

namespace orvex::as2 {
namespace {

constexpr OperandMask kTemporary = maskOf(OperandKind::Temporary);
constexpr int32_t kFirstTemporary = Decompiler::kFirstTemporary;

struct Entry {
  int32_t definitions = 0;
  int32_t reads = 0;
  Operand* readNode = nullptr;         // the last read counted
  Statement* readStatement = nullptr;  // whose own operands hold it
  int32_t newNumber = 0;
  OperandPtr replacement;
};

// The temporary a statement defines (a var declaration or an assignment),
// or null.
Operand* definedTemporary(Statement& s) { return orvex::definedTemporary(s, true); }

// The value of a definition (null for var t;).
OperandPtr& definedValue(Statement& s) { return s.value(); }

bool insideLoop(const Statement& s, const Statement& root) {
  for (const Statement* p = s.parent(); p && p != &root; p = p->parent())
    if (p->isLoop()) return true;
  return false;
}

class TemporaryFolder {
 public:
  TemporaryFolder(Statement& root, int32_t registerLimit, int32_t limit, int32_t firstFoldable)
      : root_(root),
        registerLimit_(std::clamp(registerLimit, 0, kFirstTemporary)),
        entries_(static_cast<size_t>(registerLimit_ + std::max(limit - kFirstTemporary, 0))),
        firstFoldable_(firstFoldable) {}

  void run() {
    backward();
    forward();
    renumber();
  }

 private:
  // Registers first, then the temporaries from 256 on.
  Entry* entry(const Operand& temporary) {
    const int32_t n = temporary.temporaryNumber();
    if (n < 0) return nullptr;
    const int64_t index = n < kFirstTemporary ? (n < registerLimit_ ? n : -1) : int64_t{registerLimit_} + n - kFirstTemporary;
    return index >= 0 && static_cast<size_t>(index) < entries_.size() ? &entries_[static_cast<size_t>(index)] : nullptr;
  }
  // The entry of a temporary that may be folded away.
  Entry* foldable(const Operand& temporary) {
    return temporary.temporaryNumber() >= firstFoldable_ ? entry(temporary) : nullptr;
  }

  // Where a statement's operands went after it was folded away.
  Statement* live(Statement* s) {
    Statement* at = s;
    for (auto it = movedInto_.find(at); it != movedInto_.end(); it = movedInto_.find(at)) at = it->second;
    // Shorten the chain for later lookups.
    for (auto it = movedInto_.find(s); it != movedInto_.end() && it->second != at; it = movedInto_.find(s)) {
      Statement* next = it->second;
      it->second = at;
      s = next;
    }
    return at;
  }

  // Takes `s` out of the tree, keeping it (and so its address) until the
  // end of the pass; what it held now lives in `into` (null: nowhere).
  void bury(Statement& s, Statement* into) {
    if (into) movedInto_[&s] = into;
    graveyard_.push_back(s.parent()->unlinkChild(&s));
  }

  void countReadsIn(Operand* value, Statement* holder) {
    if (!value) return;
    scratch_.clear();
    value->collect(kTemporary, scratch_);
    for (Operand* read : scratch_) countRead(read, holder);
  }
  void countRead(Operand* read, Statement* holder) {
    if (Entry* e = entry(*read)) {
      ++e->reads;
      e->readNode = read;
      e->readStatement = holder;
    }
  }
  // The reads among a statement's own operands, for one that defines no
  // temporary; a for loop's init and step count on their own.
  void countStatementReads(Statement& s) {
    if (s.is(StatementKind::For)) {
      countReadsIn(s.condition().get(), &s);
      for (Statement* part : {s.init(), s.step()}) {
        if (!part) continue;
        if (Operand* t = definedTemporary(*part)) {
          if (Entry* e = entry(*t)) ++e->definitions;
          countReadsIn(part->value().get(), part);
        } else {
          countAllReads(*part);
        }
      }
      return;
    }
    countAllReads(s);
  }
  void countAllReads(Statement& s) {
    scratch_.clear();
    s.collect(kTemporary, scratch_);
    std::vector<Operand*> reads;
    reads.swap(scratch_);
    for (Operand* read : reads) countRead(read, &s);
  }

  // Puts `value` (null: undefined) in place of the one counted read of
  // `e`, which lies in `into`; `from` is the definition that held it.
  void foldInto(Entry& e, OperandPtr value, Statement& from, Statement& into) {
    Operand* site = e.readNode;
    // A value that is itself a read moves into the site's node.
    Entry* inner = value && value->is(OperandKind::Temporary) ? entry(*value) : nullptr;
    const bool innerAtTop = inner && inner->readNode == value.get();
    site->moveFrom(std::move(value));
    if (innerAtTop) inner->readNode = site;
    e.reads = 0;
    bury(from, &into);
  }

  // Takes away a definition nothing reads; a value with side effects stays
  // as a statement of its own, which is returned.
  Statement* dropUnread(Statement& s) {
    StatementPtr kept = effectsOfUnread(s);
    Statement* made = kept ? s.parent()->insertBefore(std::move(kept), &s) : nullptr;
    bury(s, made);
    return made;
  }
  Statement* foldAssignmentExpression(Statement& s, Entry& e);
  // Whether `count` reads of `temporary` lie among the operands of `s`.
  bool readsAllIn(Statement& s, const Operand& temporary, int32_t count) {
    scratch_.clear();
    if (!definedTemporary(s) && !s.is(StatementKind::For))
      s.collect(kTemporary, scratch_);
    else if (definedTemporary(s) && s.value())
      s.value()->collect(kTemporary, scratch_);
    int32_t found = 0;
    for (const Operand* read : scratch_) found += read->temporaryNumber() == temporary.temporaryNumber();
    return found == count;
  }
  void backward();
  void forward();
  void renumber();

  Statement& root_;
  int32_t registerLimit_;
  std::vector<Entry> entries_;
  std::unordered_map<Statement*, Statement*> movedInto_;
  std::vector<StatementPtr> graveyard_;
  std::vector<Operand*> scratch_;
  int32_t firstFoldable_;
};

void TemporaryFolder::backward() {
  Statement* s = root_.lastChild();
  while (s && s->lastChild()) s = s->lastChild();
  while (s && s != &root_) {
    Statement* previous = s->previousInOrder();
    Operand* defined = definedTemporary(*s);
    Entry* e = defined ? foldable(*defined) : nullptr;
    if (!e) {
      countStatementReads(*s);
      s = previous;
      continue;
    }
    Statement* before = s->previous();
    Operand* beforeDefined = before && !before->hasChildren() ? definedTemporary(*before) : nullptr;
    if (beforeDefined && beforeDefined->temporaryNumber() == defined->temporaryNumber()) {
      // Two definitions in a row: the first one's value goes into the
      // second's reads of it.
      OperandPtr& value = definedValue(*s);
      if (value) replaceTemporary(*value, *defined, before->value() ? *before->value() : *makeUndefined());
      Statement* survivor = s;
      if (before->is(StatementKind::Assign) || s->is(StatementKind::VarDecl)) {
        s->begin = before->begin;
        bury(*before, s);
      } else {
        StatementPtr merged = makeVarDecl(std::move(value), defined->clone(), nullptr);
        merged->begin = before->begin;
        merged->end = s->end;
        survivor = s->parent()->insertBefore(std::move(merged), s);
        bury(*before, survivor);
        bury(*s, survivor);
      }
      s = survivor;  // visited again
      continue;
    }
    if (insideLoop(*s, root_) || e->definitions > 0) {
      ++e->definitions;
      countReadsIn(definedValue(*s).get(), s);
    } else if (e->reads == 0) {
      if (Statement* kept = dropUnread(*s)) countStatementReads(*kept);
    } else if (e->reads == 1 && s->next() && live(e->readStatement) == s->next()) {
      Statement* into = s->next();
      OperandPtr value = std::move(definedValue(*s));
      Operand* placed = e->readNode;
      foldInto(*e, value ? std::move(value) : makeUndefined(), *s, *into);
      countReadsIn(placed, into);
    } else {
      ++e->definitions;
      countReadsIn(definedValue(*s).get(), s);
    }
    s = previous;
  }
}

// var t = v; x = t; f(t); is how an assignment used as a value compiles
// (the value is kept in a register): f(x = v). Returns the statement that
// now holds it, or null.
Statement* TemporaryFolder::foldAssignmentExpression(Statement& s, Entry& e) {
  const int32_t n = definedTemporary(s)->temporaryNumber();
  Statement* assign = s.next();
  if (!assign || !assign->is(StatementKind::Assign) || !assign->value() || !assign->target() ||
      !assign->value()->is(OperandKind::Temporary) || assign->value()->temporaryNumber() != n)
    return nullptr;
  Statement* use = assign->next();
  if (!use || !s.value()) return nullptr;
  scratch_.clear();
  if (definedTemporary(*use))
    use->value()->collect(kTemporary, scratch_);
  else if (!use->is(StatementKind::For))
    use->collect(kTemporary, scratch_);
  Operand* site = nullptr;
  for (Operand* read : scratch_) {
    if (read->temporaryNumber() != n) continue;
    if (site) return nullptr;
    site = read;
  }
  // The assignment must still come first when it moves into the use.
  if (!site || use->find(*site) != 0) return nullptr;
  OperandPtr expression = makeOperator(OperatorCode::Assign, std::move(assign->target()), std::move(s.value()));
  site->moveFrom(std::move(expression));
  e.reads = 0;
  e.definitions = 0;
  bury(*assign, use);
  bury(s, use);
  return use;
}

void TemporaryFolder::forward() {
  Statement* s = root_.firstChild();
  while (s) {
    Statement* next = s->nextInOrder(&root_);
    Operand* defined = definedTemporary(*s);
    Entry* e = defined ? foldable(*defined) : nullptr;
    if (!e || e->definitions != 1) {
      s = next;
      continue;
    }
    OperandPtr& value = definedValue(*s);
    if (e->reads == 0) {
      dropUnread(*s);
      e->definitions = 0;
    } else if (e->reads == 1 && s->next()) {
      if (live(e->readStatement) == s->next()) {
        // Go on from the statement before: its read may now be next door.
        Statement* back = s->previousInOrder();
        foldInto(*e, value ? std::move(value) : makeUndefined(), *s, *s->next());
        e->definitions = 0;
        next = back == &root_ ? root_.firstChild() : back;
      }
    } else if (Statement* use = e->reads == 2 ? foldAssignmentExpression(*s, *e) : nullptr) {
      next = use;
    } else if (value && value->is(OperandKind::Identifier) && s->next() && readsAllIn(*s->next(), *defined, e->reads)) {
      // A variable read twice by the next statement alone (o.n = o.n + 1
      // with o kept in a temporary): nothing can change it in between.
      e->replacement = value->clone();
      e->definitions = 0;
      bury(*s, nullptr);
    } else if (!value || isConstantOrKnownName(*value)) {
      e->replacement = value ? value->clone() : makeUndefined();
      e->definitions = 0;
      bury(*s, nullptr);
    }
    s = next;
  }
}

void TemporaryFolder::renumber() {
  int32_t next = 1;
  auto number = [&](Statement& s) {
    Operand* t = definedTemporary(s);
    // A register variable can also be declared as a for-in variable.
    if (!t && (s.is(StatementKind::ForIn) || s.is(StatementKind::ForEachIn)) && s.variable() &&
        s.variable()->is(OperandKind::Temporary))
      t = s.variable().get();
    if (t)
      if (Entry* e = entry(*t); e && e->newNumber == 0) e->newNumber = next++;
  };
  std::vector<Statement*> order;
  for (Statement* s = root_.firstChild(); s; s = s->nextInOrder(&root_)) {
    order.push_back(s);
    if (s->is(StatementKind::For)) {
      if (s->init()) number(*s->init());
      if (s->step()) number(*s->step());
    }
    number(*s);
  }
  std::vector<Operand*> temporaries;
  auto rewrite = [&](Statement& s) {
    temporaries.clear();
    if (s.is(StatementKind::For)) {
      if (s.condition()) s.condition()->collect(kTemporary, temporaries);
    } else {
      s.collect(kTemporary, temporaries);
    }
    for (Operand* t : temporaries) {
      Entry* e = entry(*t);
      if (e && e->replacement)
        t->assignFrom(*e->replacement);
      else
        t->moveFrom(makeTemporary(e ? e->newNumber : 0));
    }
  };
  for (Statement* s : order) {
    if (s->is(StatementKind::For)) {
      if (s->init()) rewrite(*s->init());
      if (s->step()) rewrite(*s->step());
    }
    rewrite(*s);
  }
}

}  // namespace

void eliminateTemporaries(Statement& root, int32_t registerLimit, int32_t temporaryLimit, int32_t firstFoldable) {
  TemporaryFolder(root, registerLimit, temporaryLimit, firstFoldable).run();
}

}  // namespace orvex::as2
