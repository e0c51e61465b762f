// Short hands for building code trees in tests.
#pragma once

#include <string>

#include "code/function.h"
#include "code/multiname.h"
#include "code/operand.h"
#include "code/source_printer.h"
#include "code/statement.h"

namespace orvex::test {

inline OperandPtr id(std::u16string_view name) { return makeIdentifier(String(name), NameRole::LocalName); }
inline OperandPtr num(int32_t v) { return makeInteger(v); }
inline OperandPtr str(std::u16string_view s) { return makeStringLiteral(String(s)); }
inline OperandPtr op(OperatorCode code, OperandPtr a, OperandPtr b = nullptr, OperandPtr c = nullptr) {
  return makeOperator(code, std::move(a), std::move(b), std::move(c));
}

// The printed text as UTF-8, for readable comparisons.
inline std::string src(const Statement& s) { return printSource(s).toUtf8(); }
inline std::string src(const Operand& o) { return printSource(o).toUtf8(); }
inline std::string src(const OperandPtr& o) { return printSource(*o).toUtf8(); }
inline std::string src(const StatementPtr& s) { return printSource(*s).toUtf8(); }

// A block holding the given statements.
template <typename... S>
StatementPtr block(S... statements) {
  StatementPtr b = makeBlock();
  (b->appendChild(std::move(statements)), ...);
  return b;
}

// `parent` with the given children appended.
template <typename... S>
StatementPtr with(StatementPtr parent, S... statements) {
  (parent->appendChild(std::move(statements)), ...);
  return parent;
}

}  // namespace orvex::test
