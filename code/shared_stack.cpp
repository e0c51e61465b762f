/*
 * Implements the lazy stack. Reads of shared entries walk down the below_ chain, and pop and
 * ownShared clone those entries, so no stack below is ever changed from here.
 */
#include "code/shared_stack.h"

namespace orvex {

const Operand& SharedStack::entry(size_t index) const {
  const SharedStack* s = this;
  while (index < s->shared_) s = s->below_;
  return *s->own_[index - s->shared_];
}

const Operand* SharedStack::top() const {
  if (!own_.empty()) return own_.back().get();
  return shared_ > 0 ? &below_->entry(shared_ - 1) : nullptr;
}

OperandPtr SharedStack::pop() {
  if (!own_.empty()) {
    OperandPtr top = std::move(own_.back());
    own_.pop_back();
    return top;
  }
  if (shared_ == 0) return makeUndefined();
  --shared_;
  return below_->entry(shared_).clone();
}

size_t SharedStack::ownShared() {
  const size_t copied = shared_;
  std::vector<OperandPtr> owned;
  owned.reserve(depth());
  for (size_t i = 0; i < shared_; ++i) owned.push_back(entry(i).clone());
  for (OperandPtr& e : own_) owned.push_back(std::move(e));
  own_ = std::move(owned);
  shared_ = 0;
  below_ = nullptr;
  return copied;
}

}  // namespace orvex
