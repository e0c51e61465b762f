// Expressions of the code tree.
//
// An Operand is one expression node: a constant, a name, or a node with a
// payload (an operator with its operands, a call, an object or array
// literal, a function literal, a qualified name). Every node owns its
// payload and everything below it; nothing is shared, so the decompilers
// clone an expression whenever they need it twice.
//
// Trees come from hostile byte code and can be very deep (a chain of
// 100,000 additions): destruction, copying, comparison, the searches and
// the printer walk them with explicit stacks, never by recursion.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "code/operator_table.h"
#include "base/string.h"

namespace orvex {

class Operand;
class Function;
class Multiname;
class Object;
struct OperatorNode;
struct CallNode;
struct OperandList;

using OperandPtr = std::unique_ptr<Operand>;

// One bit per kind, so that kinds combine into masks for collect().
enum class OperandKind : uint32_t {
  Undefined = 1,
  Null = 2,
  True = 4,
  False = 8,
  NaN = 16,
  Float = 32,              // 32-bit float
  Double = 64,             // 64-bit double
  Integer = 128,           // int32
  UnsignedInteger = 256,   // uint32
  Byte = 512,              // signed 8 bits
  StringLiteral = 1024,    // characters in text
  NamespaceLiteral = 2048, // URI in text
  ObjectLiteral = 4096,    // owns an Object
  ArrayLiteral = 8192,     // owns an OperandList
  FunctionLiteral = 0x4000,  // owns a Function
  Call = 0x8000,             // owns a CallNode
  Identifier = 0x10000,      // name in text, a NameRole
  Operator = 0x20000,        // owns an OperatorNode
  MultinameRef = 0x40000,    // owns a Multiname
  Temporary = 0x80000,       // a temporary number, printed "__u%d"
  AccessNamespace = 0x100000,  // an access code, a namespace name in text
};

using OperandMask = uint32_t;

constexpr OperandMask maskOf(OperandKind kind) { return static_cast<OperandMask>(kind); }
template <typename... More>
constexpr OperandMask maskOf(OperandKind kind, More... more) {
  return static_cast<OperandMask>(kind) | maskOf(more...);
}

// The literal constants: undefined, null, the booleans, numbers other than
// NaN, strings and namespaces.
inline constexpr OperandMask kLiteralConstants =
    maskOf(OperandKind::Undefined, OperandKind::Null, OperandKind::True, OperandKind::False, OperandKind::Float,
           OperandKind::Double, OperandKind::Integer, OperandKind::UnsignedInteger, OperandKind::Byte,
           OperandKind::StringLiteral, OperandKind::NamespaceLiteral);

// What an Identifier names; set by the decompilers, ignored by the printer.
enum class NameRole : int32_t {
  LocalName = 0,     // a local variable, parameter or register variable
  FunctionName = 1,  // a called or declared function
  TypeName = 2,      // a type or class name, including Number() and String()
  BuiltinName = 3,   // this, _root, _parent, super, arguments, ...
  PropertyName = 4,
  MethodName = 5,
  PackageName = 6,
};

// Access code of an AccessNamespace. With an empty text the first four
// print as their keyword; Named means the namespace is given by its text.
// Other values may occur and print nothing.
enum class AccessCode : int32_t { Public = 0, Private = 1, Protected = 2, Internal = 3, Named = 4 };

class Operand {
 public:
  // A node of `kind` with a zero value and, for the kinds with a payload,
  // no payload yet. Prefer the make... factories below.
  explicit Operand(OperandKind kind);
  virtual ~Operand();
  Operand(const Operand&) = delete;
  Operand& operator=(const Operand&) = delete;

  OperandKind kind() const { return kind_; }
  bool is(OperandKind kind) const { return kind_ == kind; }
  bool isAnyOf(OperandMask mask) const { return (static_cast<OperandMask>(kind_) & mask) != 0; }

  // Set and tested only by the ActionScript 3 stack evaluation.
  uint8_t mark = 0;
  // Code position of the instruction that produced the value, -1 unknown.
  int32_t position = -1;
  // The name of an Identifier, the characters of a StringLiteral or
  // NamespaceLiteral, the namespace name of an AccessNamespace.
  String text;

  // The value of the scalar kinds (meaningless for other kinds).
  float floatValue() const { return value_.f; }
  double doubleValue() const { return value_.d; }
  int32_t integerValue() const { return value_.i; }
  uint32_t unsignedValue() const { return value_.u; }
  int8_t byteValue() const { return value_.b; }
  NameRole role() const { return static_cast<NameRole>(value_.i); }
  void setRole(NameRole role) { value_.i = static_cast<int32_t>(role); }
  int32_t temporaryNumber() const { return value_.i; }
  AccessCode accessCode() const { return static_cast<AccessCode>(value_.i); }

  // The payload; null unless the kind carries that payload.
  OperatorNode* operatorNode() const { return get<OperatorNode>(); }
  CallNode* call() const { return get<CallNode>(); }
  Object* object() const { return get<Object>(); }
  OperandList* elements() const { return get<OperandList>(); }  // of an ArrayLiteral
  Function* function() const { return get<Function>(); }
  Multiname* multiname() const { return get<Multiname>(); }

  // True for an Operator node with that code.
  bool isOperator(OperatorCode code) const;
  // The code of an Operator node; -1 (as a code) for other kinds.
  OperatorCode operatorCode() const;

  // Deep copy, keeping kind, mark, position, text and value.
  OperandPtr clone() const;
  // Replaces this node's content (kind, text, value, payload) with a deep
  // copy of `other`, keeping this node's mark and position. `other` may
  // lie inside this node.
  void assignFrom(const Operand& other);
  // As assignFrom, but takes `other`'s content instead of copying it.
  void moveFrom(OperandPtr other);

  // Structural equality: numbers within 0.000001, names and strings
  // exactly; roles and access codes are not compared.
  bool equals(const Operand& other) const;
  // Whether and how early `x` is evaluated inside this expression: -1 not
  // found, 0 found and nothing with side effects or conditional runs before
  // it, 1 found but something does. Function bodies are not searched.
  int find(const Operand& x) const;
  // Occurrences of `x` (a match is not searched further).
  int count(const Operand& x) const;
  // Appends, in pre-order, every node whose kind is in `mask`.
  void collect(OperandMask mask, std::vector<Operand*>& out);
  // Calls, and operators that change state or have such operands.
  bool hasSideEffects() const;

  // Constant conversions; false for kinds that are not constants.
  bool toInteger(int32_t& out) const;
  bool toNumber(double& out) const;
  // Never fails: non-constants (strings, names, expressions) are true.
  bool toBoolean() const;

  // Turns a StringLiteral or Identifier into an Identifier of `role`,
  // keeping the text. Other kinds are left alone and give false.
  bool makeIdentifier(NameRole role);
  // Replaces the content with an AccessNamespace of `name` and `code`.
  void becomeAccess(String name, AccessCode code);

 private:
  friend class TreeDisposer;
  friend class TreeCopier;
  friend OperandPtr makeFloat(float);
  friend OperandPtr makeDouble(double);
  friend OperandPtr makeInteger(int32_t);
  friend OperandPtr makeUnsignedInteger(uint32_t);
  friend OperandPtr makeByte(int8_t);
  friend OperandPtr makeTemporary(int32_t);
  friend OperandPtr makeIdentifier(String, NameRole);
  friend OperandPtr makeAccessNamespace(String, AccessCode);
  friend OperandPtr makeMultinameRef(std::unique_ptr<Multiname>);
  friend OperandPtr makeObjectLiteral(std::unique_ptr<Object>);
  friend OperandPtr makeArrayLiteral(std::unique_ptr<OperandList>);
  friend OperandPtr makeFunctionLiteral(std::unique_ptr<Function>);
  friend OperandPtr makeCall(std::unique_ptr<CallNode>);
  friend OperandPtr makeOperator(OperatorCode, OperandPtr, OperandPtr, OperandPtr);
  friend struct OperatorNode;

  union Value {
    double d;
    float f;
    int32_t i;
    uint32_t u;
    int8_t b;
    uint64_t bits;
  };
  using Payload = std::variant<std::monostate, std::unique_ptr<OperatorNode>, std::unique_ptr<CallNode>,
                               std::unique_ptr<Object>, std::unique_ptr<OperandList>, std::unique_ptr<Function>,
                               std::unique_ptr<Multiname>>;

  template <typename T>
  T* get() const {
    const auto* p = std::get_if<std::unique_ptr<T>>(&payload_);
    return p ? p->get() : nullptr;
  }
  bool hasPayload() const { return payload_.index() != 0; }
  // An Operator node as given (no folding).
  static OperandPtr newOperator(OperatorCode code, OperandPtr a, OperandPtr b, OperandPtr c);
  // Takes over kind, text, value and payload of `other`, whose old payload
  // is released without recursion.
  void takeContent(Operand& other);

  OperandKind kind_;
  Value value_{.bits = 0};
  Payload payload_;
};

// The payload of an Operator: the code and up to three operands. Unary
// operators use a; binary a (left) and b (right); ?: is a ? b : c; member
// access a.b; indexing a[b]; cast and coerce a(b).
struct OperatorNode {
  OperatorCode code = OperatorCode::Assign;
  OperandPtr a, b, c;

  // A new operand that is the logical negation of this node: !x becomes x,
  // a comparison its complement (< and >=, > and <=, == and !=, === and
  // !==), anything else !(node).
  OperandPtr negate() const;
};

// A call: the callee (an Identifier for a named function, or any
// expression) and the arguments in order.
struct CallNode {
  OperandPtr callee;
  std::vector<OperandPtr> arguments;

  std::unique_ptr<CallNode> clone() const;
};

// An ordered list of operands: array literal elements, the interfaces of
// a class, type arguments.
struct OperandList {
  std::vector<OperandPtr> items;

  std::unique_ptr<OperandList> clone() const;
};

// An object literal {k: v, ...}.
class Object {
 public:
  struct Entry {
    OperandPtr key;
    OperandPtr value;
  };

  Object() = default;
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::unique_ptr<Object> clone() const;

  std::vector<Entry> entries;
};

// ---------------------------------------------------------------------------
// Factories. Every new node has position -1, mark 0 and no text unless
// given one.

OperandPtr makeUndefined();
OperandPtr makeNull();
OperandPtr makeTrue();
OperandPtr makeFalse();
OperandPtr makeBoolean(bool value);
OperandPtr makeNaN();
OperandPtr makeFloat(float value);
OperandPtr makeDouble(double value);
OperandPtr makeInteger(int32_t value);
OperandPtr makeUnsignedInteger(uint32_t value);
OperandPtr makeByte(int8_t value);
OperandPtr makeStringLiteral(String text);
OperandPtr makeNamespaceLiteral(String uri);
OperandPtr makeIdentifier(String name, NameRole role);
OperandPtr makeTemporary(int32_t number);
OperandPtr makeAccessNamespace(String name, AccessCode code);
OperandPtr makeMultinameRef(std::unique_ptr<Multiname> name);
OperandPtr makeObjectLiteral(std::unique_ptr<Object> object);
OperandPtr makeArrayLiteral(std::unique_ptr<OperandList> elements);
OperandPtr makeFunctionLiteral(std::unique_ptr<Function> function);

// Calls. The forms with a name call an Identifier of role FunctionName.
OperandPtr makeCall(std::unique_ptr<CallNode> call);
OperandPtr makeCall(OperandPtr callee, std::vector<OperandPtr> arguments);
OperandPtr makeCall(String name, std::vector<OperandPtr> arguments);
OperandPtr makeCall(String name);
OperandPtr makeCall(String name, OperandPtr a);
OperandPtr makeCall(String name, OperandPtr a, OperandPtr b);
OperandPtr makeCall(String name, OperandPtr a, OperandPtr b, OperandPtr c);
std::unique_ptr<CallNode> makeCallNode(String name, std::vector<OperandPtr> arguments);

// An argument vector from single operands (an initializer list cannot move
// unique pointers).
template <class... Operands>
std::vector<OperandPtr> argumentsOf(Operands... operands) {
  std::vector<OperandPtr> arguments;
  arguments.reserve(sizeof...(operands));
  (arguments.push_back(std::move(operands)), ...);
  return arguments;
}

// The only way operator expressions are built. Takes ownership of a, b, c
// and folds on the way: !x of an operator negates it (see
// OperatorNode::negate), !true is false and !false is true, and 0 - x
// becomes -x (also when the left side is undefined, null or false).
OperandPtr makeOperator(OperatorCode code, OperandPtr a, OperandPtr b = nullptr, OperandPtr c = nullptr);

}  // namespace orvex
