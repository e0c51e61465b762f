// buildScopes: "%with"(x) ... "%popscope" becomes with (x) { ... }; plain
// scope pushes and their pops are bookkeeping of the byte code and go.
#include <vector>

#include "as3/cleanup_passes.h"
#include "code/pseudo_calls.h"

namespace orvex::as3 {

namespace {

// Plain and Repushed pushes leave no statement; a With push owns the top of `open` until its pop.
enum class ScopeKind { Plain, With, Repushed };

// depth counts the with statements open around `block` in its ancestors; the recursive call below
// adds the ones open here.
void scopes(Statement& block, int depth) {
  std::vector<ScopeKind> kinds;
  std::vector<Statement*> open;
  int repushed = 0;
  for (Statement* s = block.firstChild(); s;) {
    Statement* next = s->next();
    if (s->isCallTo(pseudo::kPushScope)) {
      kinds.push_back(ScopeKind::Plain);
      block.removeChild(s);
    } else if (s->isCallTo(pseudo::kWith)) {
      bool repush = false;
      if (block.is(StatementKind::Catch)) {
        ++repushed;
        // A handler restores the with scopes around its try.
        repush = depth >= repushed;
      }
      // Example: one with around the try gives depth 1; the handler's first with makes repushed 1,
      // and 1 >= 1 makes it a restore with no statement.
      if (repush) {
        kinds.push_back(ScopeKind::Repushed);
      } else {
        kinds.push_back(ScopeKind::With);
        OperandPtr object = s->call()->arguments.empty() || !s->call()->arguments[0]
                                ? makeUndefined()
                                : s->call()->arguments[0]->clone();
        StatementPtr with = makeWith(std::move(object));
        with->begin = s->begin;
        // The outermost with takes s's place in block; nested ones go inside the innermost open
        // with.
        Statement* w = open.empty() ? block.insertBefore(std::move(with), s) : open.back()->appendChild(std::move(with));
        open.push_back(w);
      }
      block.removeChild(s);
    } else if (s->isCallTo(pseudo::kPopScope) && !kinds.empty()) {
      const ScopeKind kind = kinds.back();
      kinds.pop_back();
      if (kind == ScopeKind::With && !open.empty()) {
        open.back()->end = s->end;
        open.pop_back();
      } else if (kind == ScopeKind::Repushed) {
        --repushed;
      }
      block.removeChild(s);
    } else {
      if (s->hasChildren()) scopes(*s, depth + static_cast<int>(open.size()));
      // Statements between a with and its pop move into it, after their own scopes are built.
      if (!open.empty()) open.back()->appendChild(block.unlinkChild(s));
    }
    s = next;
  }
}

}  // namespace

void buildScopes(Statement& body) { scopes(body, 0); }

}  // namespace orvex::as3
