// The operand stack of a symbolic evaluation of byte code. A nested range
// (an if's body, a case, a loop body) goes on from the stack of the range
// around it, and the copy is lazy: the entries below the nested stack's
// own are read where they are, in the stack below (which must not change
// while the nested one lives), and an entry is cloned only when the nested
// code pops it. So a branch in the middle of a long array literal costs no
// more than anywhere else.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "code/operand.h"

namespace orvex {

class SharedStack {
 public:
  SharedStack() = default;
  SharedStack(const SharedStack&) = delete;
  SharedStack& operator=(const SharedStack&) = delete;

  // Makes this (empty) stack go on from all entries of `below`.
  void shareAll(const SharedStack& below) {
    below_ = &below;
    shared_ = below.depth();
  }

  size_t depth() const { return shared_ + own_.size(); }
  // How many of the entries, from the bottom, are the stack below's.
  size_t sharedCount() const { return shared_; }
  // The entry at `index` from the bottom (below depth()).
  const Operand& entry(size_t index) const;
  // The top entry; null on an empty stack.
  const Operand* top() const;
  // Whether pop() takes a copy of a shared entry.
  bool popsShared() const { return own_.empty() && shared_ > 0; }

  void push(OperandPtr operand) { own_.push_back(std::move(operand)); }
  // The top entry (a copy when it is shared); undefined on an empty stack.
  OperandPtr pop();

  // The entries of its own, bottom first.
  std::vector<OperandPtr>& own() { return own_; }
  // Calls visit(entry) for each shared entry, from the top down, until it
  // returns true; returns whether one did.
  template <class Visit>
  bool anyShared(Visit visit) const {
    size_t limit = shared_;
    for (const SharedStack* s = below_; s && limit > 0; s = s->below_) {
      for (size_t i = limit; i-- > s->shared_;)
        if (visit(*s->own_[i - s->shared_])) return true;
      limit = std::min(limit, s->shared_);
    }
    return false;
  }
  // Takes copies of the shared entries, so that they can change; returns
  // how many it copied.
  size_t ownShared();

 private:
  std::vector<OperandPtr> own_;
  const SharedStack* below_ = nullptr;
  size_t shared_ = 0;
};

}  // namespace orvex
