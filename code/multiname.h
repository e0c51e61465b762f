// A qualified property name of ActionScript 3 code, the payload of a
// MultinameRef operand: obj.ns::name, obj.@name, obj[name],
// Vector.<T> and their combinations.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "code/operand.h"

namespace orvex {

class Multiname {
 public:
  // Flag bits.
  static constexpr int32_t kAttribute = 2;    // an attribute name, printed with "@"
  static constexpr int32_t kRuntimeName = 4;  // the name comes from the run-time stack: [name]

  Multiname();
  virtual ~Multiname();
  Multiname(const Multiname&) = delete;
  Multiname& operator=(const Multiname&) = delete;

  std::unique_ptr<Multiname> clone() const;
  // Object, namespace, name and type arguments compared in turn (both
  // absent passes, one absent fails); the flags are not compared.
  bool equals(const Multiname& other) const;
  // The object's result if found there; else the name's, where 0 becomes 1
  // when the object has side effects. Namespace and type arguments are not
  // searched.
  int find(const Operand& x) const;
  // Occurrences in object, namespace and name.
  int count(const Operand& x) const;
  // Object, namespace, name, then each type argument.
  void collect(OperandMask mask, std::vector<Operand*>& out);

  int32_t flags = 0;
  OperandPtr object;                         // the object looked up on, or null
  OperandPtr ns;                             // the namespace qualifier, or null
  OperandPtr name;                           // the name itself, or null
  std::unique_ptr<OperandList> typeArguments;  // of a parameterised type, or null
};

}  // namespace orvex
