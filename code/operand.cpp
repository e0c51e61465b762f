/*
 * Holds a node of the expression tree: a kind, a text, a numeric value and an optional owned
 * payload (operator node, call, multiname, object, list or function). Factory functions create
 * each kind of node, and takeContent moves a whole node's content into another in place, which
 * assignFrom, moveFrom and becomeAccess all build on. The constant conversions read numbers and
 * booleans out of literal kinds the way the player converts them. makeOperator folds logical
 * negations and subtraction from zero while the tree is being built, reusing the nodes it is
 * given.
 */
#include "code/operand.h"

#include <cmath>
#include <utility>

#include "code/function.h"
#include "code/multiname.h"
#include "code/tree_walk.h"

namespace orvex {

Operand::Operand(OperandKind kind) : kind_(kind) {}

// An operand that carries a payload hands it to a TreeDisposer, rather than letting it be
// destroyed along with the member.
Operand::~Operand() {
  if (hasPayload()) {
    TreeDisposer disposer;
    disposer.releasePayload(*this);
  }
}

bool Operand::isOperator(OperatorCode code) const {
  const OperatorNode* node = operatorNode();
  return node && node->code == code;
}

OperatorCode Operand::operatorCode() const {
  const OperatorNode* node = operatorNode();
  // An operand that is not an operator yields code -1, which matches no real operator.
  return node ? node->code : static_cast<OperatorCode>(-1);
}

OperandPtr Operand::clone() const { return TreeCopier().copy(*this); }

// The new operand owns the node, and each of a, b and c may be null.
OperandPtr Operand::newOperator(OperatorCode code, OperandPtr a, OperandPtr b, OperandPtr c) {
  auto node = std::make_unique<OperatorNode>();
  node->code = code;
  node->a = std::move(a);
  node->b = std::move(b);
  node->c = std::move(c);
  auto operand = std::make_unique<Operand>(OperandKind::Operator);
  operand->payload_ = std::move(node);
  return operand;
}

void Operand::takeContent(Operand& other) {
  // Keep the old payload alive until the new content is in place: `other`
  // may have been part of it.
  Operand old(OperandKind::Null);
  old.payload_ = std::move(payload_);
  // All of other's content moves over, and other is then left as an empty Null that owns nothing.
  kind_ = other.kind_;
  text = std::move(other.text);
  value_ = other.value_;
  payload_ = std::move(other.payload_);
  other.payload_ = std::monostate{};
  other.kind_ = OperandKind::Null;
  other.text = String();
}

void Operand::assignFrom(const Operand& other) {
  // takeContent empties its argument, so a clone is emptied instead and other stays unchanged; the
  // clone is also taken before anything changes, even when other lies inside this operand's tree.
  OperandPtr copy = other.clone();
  takeContent(*copy);
}

void Operand::moveFrom(OperandPtr other) {
  // A null pointer turns this operand into undefined.
  if (!other) {
    Operand undefined(OperandKind::Undefined);
    takeContent(undefined);
    return;
  }
  takeContent(*other);
}

bool Operand::makeIdentifier(NameRole role) {
  // Only a string literal or an identifier can become an identifier; for any other kind the
  // operand is left unchanged and false is returned.
  if (kind_ != OperandKind::StringLiteral && kind_ != OperandKind::Identifier) return false;
  kind_ = OperandKind::Identifier;
  setRole(role);
  return true;
}

void Operand::becomeAccess(String name, AccessCode code) {
  // The whole content is replaced, so any payload is released.
  Operand access(OperandKind::AccessNamespace);
  access.text = std::move(name);
  access.value_.i = static_cast<int32_t>(code);
  takeContent(access);
}

// ---------------------------------------------------------------------------
// Constant conversions

namespace {

// A double as a 32-bit integer: truncated toward zero and wrapped modulo
// 2^32, as the player converts numbers to int; NaN and infinities are 0.
int32_t truncateToInt32(double value) {
  if (!std::isfinite(value)) return 0;
  double t = std::trunc(value);
  if (t >= -2147483648.0 && t <= 2147483647.0) return static_cast<int32_t>(t);
  // Example: 3000000000.0 stays 3000000000, which as uint32 then int32 is -1294967296, while
  // -3000000000 becomes -3000000000 + 4294967296 = 1294967296.
  t = std::fmod(t, 4294967296.0);
  if (t < 0) t += 4294967296.0;
  return static_cast<int32_t>(static_cast<uint32_t>(t));
}

}  // namespace

bool Operand::toInteger(int32_t& out) const {
  switch (kind_) {
    case OperandKind::Undefined:
    case OperandKind::Null:
    case OperandKind::False: out = 0; return true;
    case OperandKind::True: out = 1; return true;
    case OperandKind::Float: out = truncateToInt32(value_.f); return true;
    case OperandKind::Double: out = truncateToInt32(value_.d); return true;
    case OperandKind::Integer:
    case OperandKind::UnsignedInteger: out = value_.i; return true;
    case OperandKind::Byte: out = value_.b; return true;
    // Kinds without a constant value, such as identifiers and calls, return false and leave out
    // unchanged.
    default: return false;
  }
}

bool Operand::toNumber(double& out) const {
  switch (kind_) {
    case OperandKind::Undefined:
    case OperandKind::Null:
    case OperandKind::False: out = 0.0; return true;
    case OperandKind::True: out = 1.0; return true;
    case OperandKind::Float: out = value_.f; return true;
    case OperandKind::Double: out = value_.d; return true;
    case OperandKind::Integer: out = value_.i; return true;
    // An unsigned integer is read through its unsigned member, so 3000000000 stays 3000000000.0
    // instead of turning negative.
    case OperandKind::UnsignedInteger: out = value_.u; return true;
    case OperandKind::Byte: out = value_.b; return true;
    default: return false;
  }
}

bool Operand::toBoolean() const {
  switch (kind_) {
    case OperandKind::Undefined:
    case OperandKind::Null:
    case OperandKind::False:
    case OperandKind::NaN: return false;
    case OperandKind::True: return true;
    case OperandKind::Float:
    case OperandKind::Double: {
      const double v = kind_ == OperandKind::Float ? value_.f : value_.d;
      // Any value within 0.000001 of zero counts as false: 0.0000005 is false, while 0.00001 is
      // true.
      return !(std::isnan(v) || std::fabs(v) <= 0.000001);
    }
    case OperandKind::Integer:
    case OperandKind::UnsignedInteger: return value_.i != 0;
    case OperandKind::Byte: return value_.b != 0;
    // Any other kind, including non-constants such as identifiers and calls, yields true.
    default: return true;
  }
}

// ---------------------------------------------------------------------------
// Payload classes

Object::~Object() = default;

// Each payload class copies itself through a TreeCopier.
std::unique_ptr<Object> Object::clone() const { return TreeCopier().copy(*this); }
std::unique_ptr<CallNode> CallNode::clone() const { return TreeCopier().copy(*this); }
std::unique_ptr<OperandList> OperandList::clone() const { return TreeCopier().copy(*this); }

namespace {

// The comparison that is true exactly when `code`'s is false, or -1.
int32_t complementOf(OperatorCode code) {
  // Only comparisons have a complement, and each pair maps both ways: Less and GreaterEqual, Equal
  // and NotEqual, and so on.
  switch (code) {
    case OperatorCode::Less: return static_cast<int32_t>(OperatorCode::GreaterEqual);
    case OperatorCode::GreaterEqual: return static_cast<int32_t>(OperatorCode::Less);
    case OperatorCode::Greater: return static_cast<int32_t>(OperatorCode::LessEqual);
    case OperatorCode::LessEqual: return static_cast<int32_t>(OperatorCode::Greater);
    case OperatorCode::Equal: return static_cast<int32_t>(OperatorCode::NotEqual);
    case OperatorCode::NotEqual: return static_cast<int32_t>(OperatorCode::Equal);
    case OperatorCode::StrictEqual: return static_cast<int32_t>(OperatorCode::StrictNotEqual);
    case OperatorCode::StrictNotEqual: return static_cast<int32_t>(OperatorCode::StrictEqual);
    default: return -1;
  }
}

}  // namespace

OperandPtr OperatorNode::negate() const {
  // !(!x) unwraps to a copy of x.
  if (code == OperatorCode::Not && a) return a->clone();
  TreeCopier copier;
  auto copy = [&copier](const OperandPtr& p) { return p ? copier.copy(*p) : nullptr; };
  const int32_t complement = complementOf(code);
  // !(a < b) becomes a >= b, built from copies of the operands.
  if (complement >= 0) return Operand::newOperator(static_cast<OperatorCode>(complement), copy(a), copy(b), copy(c));
  OperandPtr inner = Operand::newOperator(code, copy(a), copy(b), copy(c));
  // Any other operator is wrapped in a new Not, so the original node is never changed.
  return Operand::newOperator(OperatorCode::Not, std::move(inner), nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Factories

namespace {

// Holds only a kind; callers fill in value_, text or payload_ as that kind needs.
OperandPtr constant(OperandKind kind) { return std::make_unique<Operand>(kind); }

}  // namespace

OperandPtr makeUndefined() { return constant(OperandKind::Undefined); }
OperandPtr makeNull() { return constant(OperandKind::Null); }
OperandPtr makeTrue() { return constant(OperandKind::True); }
OperandPtr makeFalse() { return constant(OperandKind::False); }
OperandPtr makeBoolean(bool value) { return constant(value ? OperandKind::True : OperandKind::False); }
OperandPtr makeNaN() { return constant(OperandKind::NaN); }

OperandPtr makeFloat(float value) {
  auto op = constant(OperandKind::Float);
  op->value_.f = value;
  return op;
}

OperandPtr makeDouble(double value) {
  auto op = constant(OperandKind::Double);
  op->value_.d = value;
  return op;
}

OperandPtr makeInteger(int32_t value) {
  auto op = constant(OperandKind::Integer);
  op->value_.i = value;
  return op;
}

OperandPtr makeUnsignedInteger(uint32_t value) {
  auto op = constant(OperandKind::UnsignedInteger);
  op->value_.u = value;
  return op;
}

OperandPtr makeByte(int8_t value) {
  auto op = constant(OperandKind::Byte);
  op->value_.b = value;
  return op;
}

OperandPtr makeStringLiteral(String text) {
  auto op = constant(OperandKind::StringLiteral);
  op->text = std::move(text);
  return op;
}

OperandPtr makeNamespaceLiteral(String uri) {
  auto op = constant(OperandKind::NamespaceLiteral);
  op->text = std::move(uri);
  return op;
}

OperandPtr makeIdentifier(String name, NameRole role) {
  auto op = constant(OperandKind::Identifier);
  op->text = std::move(name);
  // The role is stored in value_.i, the same member becomeAccess uses for its code.
  op->value_.i = static_cast<int32_t>(role);
  return op;
}

OperandPtr makeTemporary(int32_t number) {
  auto op = constant(OperandKind::Temporary);
  op->value_.i = number;
  return op;
}

OperandPtr makeAccessNamespace(String name, AccessCode code) {
  auto op = constant(OperandKind::AccessNamespace);
  op->text = std::move(name);
  op->value_.i = static_cast<int32_t>(code);
  return op;
}

OperandPtr makeMultinameRef(std::unique_ptr<Multiname> name) {
  auto op = constant(OperandKind::MultinameRef);
  op->payload_ = std::move(name);
  return op;
}

OperandPtr makeObjectLiteral(std::unique_ptr<Object> object) {
  auto op = constant(OperandKind::ObjectLiteral);
  op->payload_ = std::move(object);
  return op;
}

OperandPtr makeArrayLiteral(std::unique_ptr<OperandList> elements) {
  auto op = constant(OperandKind::ArrayLiteral);
  op->payload_ = std::move(elements);
  return op;
}

OperandPtr makeFunctionLiteral(std::unique_ptr<Function> function) {
  auto op = constant(OperandKind::FunctionLiteral);
  op->payload_ = std::move(function);
  return op;
}

OperandPtr makeCall(std::unique_ptr<CallNode> call) {
  auto op = constant(OperandKind::Call);
  op->payload_ = std::move(call);
  return op;
}

OperandPtr makeCall(OperandPtr callee, std::vector<OperandPtr> arguments) {
  auto call = std::make_unique<CallNode>();
  call->callee = std::move(callee);
  call->arguments = std::move(arguments);
  return makeCall(std::move(call));
}

std::unique_ptr<CallNode> makeCallNode(String name, std::vector<OperandPtr> arguments) {
  auto call = std::make_unique<CallNode>();
  // The callee is an Identifier in the FunctionName role.
  call->callee = makeIdentifier(std::move(name), NameRole::FunctionName);
  call->arguments = std::move(arguments);
  return call;
}

OperandPtr makeCall(String name, std::vector<OperandPtr> arguments) {
  return makeCall(makeCallNode(std::move(name), std::move(arguments)));
}

OperandPtr makeCall(String name) { return makeCall(std::move(name), std::vector<OperandPtr>()); }

OperandPtr makeCall(String name, OperandPtr a) { return makeCall(std::move(name), argumentsOf(std::move(a))); }

OperandPtr makeCall(String name, OperandPtr a, OperandPtr b) {
  return makeCall(std::move(name), argumentsOf(std::move(a), std::move(b)));
}

OperandPtr makeCall(String name, OperandPtr a, OperandPtr b, OperandPtr c) {
  return makeCall(std::move(name), argumentsOf(std::move(a), std::move(b), std::move(c)));
}

OperandPtr makeOperator(OperatorCode code, OperandPtr a, OperandPtr b, OperandPtr c) {
  if (code == OperatorCode::Not && a) {
    if (OperatorNode* inner = a->operatorNode()) {
      // The same result as inner->negate(), but reusing the nodes of `a`
      // instead of copying them. Nodes the negation makes anew start with
      // no position and no mark.
      if (inner->code == OperatorCode::Not && inner->a) return std::move(inner->a);
      const int32_t complement = complementOf(inner->code);
      // This reset also applies when no complement exists and a is wrapped in a Not below.
      a->position = -1;
      a->mark = 0;
      if (complement >= 0) {
        // The comparison is complemented in place and a itself is returned, with no new node, so
        // !(x == y) gives x != y.
        inner->code = static_cast<OperatorCode>(complement);
        return a;
      }
    } else if (a->is(OperandKind::True)) {
      // !true folds to false and !false to true; the constant a is dropped.
      return makeFalse();
    } else if (a->is(OperandKind::False)) {
      return makeTrue();
    }
  } else if (code == OperatorCode::Subtract && a) {
    double number;
    // Zero is detected through toNumber, so an Integer 0, a Double 0.0, False, Null or Undefined
    // on the left all turn 0 - y into -y.
    if (a->toNumber(number) && number == 0.0) {
      code = OperatorCode::Negate;
      // b moves into a, so the Negate node ends up with a single operand.
      a = std::move(b);
    }
  }
  return Operand::newOperator(code, std::move(a), std::move(b), std::move(c));
}

}  // namespace orvex
