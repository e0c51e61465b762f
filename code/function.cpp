/*
 * Construction, copying and default lookup for Function; clone makes its copy through a
 * TreeCopier.
 */
#include "code/function.h"

#include "code/statement.h"
#include "code/tree_walk.h"

namespace orvex {

Function::Function() = default;

// Each member deletes its own subtree without recursion.
Function::~Function() = default;

std::unique_ptr<Function> Function::clone() const { return TreeCopier().copy(*this); }

const Operand* Function::defaultOf(size_t index) const {
  const int64_t n = static_cast<int64_t>(parameters.size());
  const int64_t k = static_cast<int64_t>(defaults.size());
  const int64_t i = static_cast<int64_t>(index);
  // Signed arithmetic keeps n - k from wrapping when there are more defaults than parameters; with
  // 3 parameters and 1 default, index 2 gives defaults[0] and index 1 gives null.
  if (i >= n || i < n - k) return nullptr;
  return defaults[static_cast<size_t>(i - (n - k))].get();
}

}  // namespace orvex
