// The operators of decompiled expressions: their codes, source texts,
// precedences and whether evaluating them changes state.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orvex {

// Index into OperatorTable. The numbering is fixed: the decompilers map
// instructions to these codes and the printer groups them by range.
enum class OperatorCode : int32_t {
  Assign = 0,                // =
  MultiplyAssign,            // *=
  DivideAssign,              // /=
  ModuloAssign,              // %=
  AddAssign,                 // +=
  SubtractAssign,            // -=
  ShiftLeftAssign,           // <<=
  ShiftRightAssign,          // >>=
  UnsignedShiftRightAssign,  // >>>=
  BitAndAssign,              // &=
  BitXorAssign,              // ^=
  BitOrAssign,               // |=
  Conditional,               // ?:
  LogicalAnd,                // &&
  LogicalOr,                 // ||
  BitAnd,                    // &
  BitXor,                    // ^
  BitOr,                     // |
  Equal,                     // ==
  NotEqual,                  // !=
  StrictEqual,               // ===
  StrictNotEqual,            // !==
  Less,                      // <
  Greater,                   // >
  LessEqual,                 // <=
  GreaterEqual,              // >=
  InstanceOf,                // instanceof
  In,                        // in
  As,                        // as
  Is,                        // is
  ShiftLeft,                 // <<
  ShiftRight,                // >>
  UnsignedShiftRight,        // >>>
  Add,                       // +
  Subtract,                  // -
  Multiply,                  // *
  Divide,                    // /
  Modulo,                    // %
  PreIncrement,              // ++a
  PreDecrement,              // --a
  UnaryPlus,                 // +a
  Negate,                    // -a
  BitNot,                    // ~a
  Not,                       // !a
  TypeOf,                    // typeof a
  PostIncrement,             // a++
  PostDecrement,             // a--
  New,                       // new a
  Delete,                    // delete a
  Member,                    // a.b
  Index,                     // a[b]
  Cast,                      // a(b), a conversion call
  Coerce,                    // a(b), a type coercion
  QualifiedName,             // a:b
};

inline constexpr int32_t kOperatorCount = 54;

struct OperatorTableRow {
  std::u16string_view text;
  uint8_t arity;       // 1 unary, 2 binary, 3 ternary
  uint8_t precedence;  // higher binds tighter
  bool sideEffect;     // evaluating it changes state
};

// Rows by operator code. Note that && binds tighter than ||, and that
// delete (12) sits below new (14).
inline constexpr std::array<OperatorTableRow, kOperatorCount> OperatorTable = {{
    {u"=", 2, 1, true},      {u"*=", 2, 1, true},   {u"/=", 2, 1, true},    {u"%=", 2, 1, true},
    {u"+=", 2, 1, true},     {u"-=", 2, 1, true},   {u"<<=", 2, 1, true},   {u">>=", 2, 1, true},
    {u">>>=", 2, 1, true},   {u"&=", 2, 1, true},   {u"^=", 2, 1, true},    {u"|=", 2, 1, true},
    {u"?:", 3, 2, false},    {u"&&", 2, 4, false},  {u"||", 2, 3, false},   {u"&", 2, 7, false},
    {u"^", 2, 6, false},     {u"|", 2, 5, false},   {u"==", 2, 8, false},   {u"!=", 2, 8, false},
    {u"===", 2, 8, false},   {u"!==", 2, 8, false}, {u"<", 2, 8, false},    {u">", 2, 8, false},
    {u"<=", 2, 8, false},    {u">=", 2, 8, false},  {u"instanceof", 2, 8, false},
    {u"in", 2, 8, false},    {u"as", 2, 8, false},  {u"is", 2, 8, false},   {u"<<", 2, 9, false},
    {u">>", 2, 9, false},    {u">>>", 2, 9, false}, {u"+", 2, 10, false},   {u"-", 2, 10, false},
    {u"*", 2, 11, false},    {u"/", 2, 11, false},  {u"%", 2, 11, false},   {u"++", 1, 12, true},
    {u"--", 1, 12, true},    {u"+", 1, 12, false},  {u"-", 1, 12, false},   {u"~", 1, 12, false},
    {u"!", 1, 12, false},    {u"typeof", 1, 12, false}, {u"++", 1, 13, true}, {u"--", 1, 13, true},
    {u"new", 1, 14, true},   {u"delete", 1, 12, true},  {u".", 2, 14, false}, {u"[]", 2, 14, false},
    {u"cast", 2, 14, false}, {u"coerce", 2, 14, false}, {u":", 2, 14, false},
}};

constexpr bool isValidOperator(OperatorCode code) {
  return static_cast<int32_t>(code) >= 0 && static_cast<int32_t>(code) < kOperatorCount;
}

// What an out-of-range code is taken for: no text, the highest
// precedence, no side effect.
inline constexpr OperatorTableRow kUnknownOperatorRow{u"", 2, 14, false};

constexpr const OperatorTableRow& operatorRow(OperatorCode code) {
  return isValidOperator(code) ? OperatorTable[static_cast<size_t>(code)] : kUnknownOperatorRow;
}

}  // namespace orvex
