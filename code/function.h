// A function of the code tree: its signature and body, shared by function
// declarations, methods and function literals.
#pragma once

#include <memory>
#include <vector>

#include "code/operand.h"

namespace orvex {

class Statement;

class Function {
 public:
  struct Parameter {
    OperandPtr name;
    OperandPtr type;  // may be null
  };

  Function();
  virtual ~Function();
  Function(const Function&) = delete;
  Function& operator=(const Function&) = delete;

  std::unique_ptr<Function> clone() const;

  // The default value of parameter `index`, or null. Defaults belong to the
  // last parameters: with n parameters and k defaults, parameter i has
  // defaults[i - (n - k)] when i >= n - k.
  const Operand* defaultOf(size_t index) const;

  // Occurrences of `x` in the signature (names, types, defaults, return
  // type; never the body).
  int count(const Operand& x) const;
  // Appends matching operands of the signature: each parameter's name then
  // type, then the defaults, then the return type.
  void collect(OperandMask mask, std::vector<Operand*>& out);

  std::vector<Parameter> parameters;
  std::vector<OperandPtr> defaults;
  OperandPtr returnType;                // may be null
  std::unique_ptr<Statement> body;      // a Block; null without a body
  String restName;                      // non-empty: a rest parameter ...restName
};

}  // namespace orvex
