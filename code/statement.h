// Statements of the code tree.
#pragma once

#include <cstdint>
#include <memory>

namespace orvex {

enum class StatementKind : int32_t { Block = 0 };

// Placeholder until the code tree exists: a statement of a kind, no children.
class Statement {
 public:
  explicit Statement(StatementKind kind) : kind_(kind) {}
  virtual ~Statement() = default;
  StatementKind kind() const { return kind_; }
  std::unique_ptr<Statement> clone() const { return std::make_unique<Statement>(kind_); }

 private:
  StatementKind kind_;
};

}  // namespace orvex
