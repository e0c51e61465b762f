// Statements of the code tree.
//
// Statements form an ordered tree: every statement owns its children (a
// doubly linked list) and the contents of its payload (operands, the init
// and step statements of a for loop, a function, a call, an interface
// list, a comment). Which payload a statement has depends on its kind; the
// typed accessors below name them (condition(), value(), name(), ...), and
// using one that the kind does not have is a programming error (asserted;
// in release builds it reaches a spare slot that nothing reads).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "code/function.h"
#include "code/operand.h"

namespace orvex {

class Statement;
using StatementPtr = std::unique_ptr<Statement>;

enum class StatementKind : int32_t {
  Block = 0,       // children: the statements
  If = 1,          // condition; children: then-part
  ElseIf = 2,      // condition; children: its part
  Else = 3,        // children: else-part
  Switch = 4,      // subject; children: Case/Default statements
  Case = 5,        // value; children: case body
  Default = 6,     // children: default body
  For = 7,         // condition, init, step (all optional); children: body
  ForIn = 8,       // variable, object, declare-with-var flag; children: body
  ForEachIn = 9,   // as ForIn
  While = 10,      // condition; children: body
  DoWhile = 11,    // condition; children: body
  Try = 12,        // children: try body
  Catch = 13,      // variable, type (optional); children: catch body
  Finally = 14,    // children: finally body
  Break = 15,
  Continue = 16,
  Throw = 17,      // value
  Return = 18,     // value (optional)
  With = 19,       // object; children: body
  IfFrameLoaded = 20,  // frame; children: body
  TellTarget = 21,     // target; children: body
  VarDecl = 22,        // value (optional), name, type (optional)
  Assign = 23,         // value, target
  CallStmt = 24,       // call
  FunctionDecl = 25,   // name, function
  ExprStmt = 26,       // expression
  InitClip = 27,       // children: the init-clip code
  EventHandler = 28,   // event flags; children: handler body
  Label = 29,          // name (the label)
  Package = 30,        // name (optional); children: package members
  Import = 31,         // name (the imported name)
  UseNamespace = 32,   // name (the namespace)
  FieldDecl = 33,      // access (opt), name, value (opt), type (opt), flags
  MethodDecl = 34,     // access (opt), name, function, flags
  NamespaceDecl = 35,  // access (opt), name, value (opt)
  ClassDecl = 36,      // access (opt), name, base class (opt), interfaces (opt), flags; children: members
  Embed = 37,          // source, MIME type (optional)
  Comment = 38,        // comment text
};

inline constexpr int32_t kStatementKindCount = 39;

// Flags of FieldDecl.
struct FieldFlag {
  static constexpr uint32_t Static = 4;
  static constexpr uint32_t Constant = 8;  // printed as const instead of var
};

// Flags of MethodDecl.
struct MethodFlag {
  static constexpr uint32_t Static = 4;
  static constexpr uint32_t Override = 8;
  static constexpr uint32_t Final = 16;
  static constexpr uint32_t Getter = 32;
  static constexpr uint32_t Setter = 64;
};

// Flags of ClassDecl.
struct ClassFlag {
  static constexpr uint32_t Dynamic = 4;
  static constexpr uint32_t Final = 8;
  static constexpr uint32_t Interface = 16;
};

// Event flags of EventHandler: the SWF clip-event flag word read as a
// little-endian 32-bit value. Bits 0-9 and 18 are clip events, bits 10-17
// button conditions; bits 24-31 hold the key code of a keyPress.
struct EventFlag {
  static constexpr uint32_t Load = 1u << 0;
  static constexpr uint32_t EnterFrame = 1u << 1;
  static constexpr uint32_t Unload = 1u << 2;
  static constexpr uint32_t MouseMove = 1u << 3;
  static constexpr uint32_t MouseDown = 1u << 4;
  static constexpr uint32_t MouseUp = 1u << 5;
  static constexpr uint32_t KeyDown = 1u << 6;
  static constexpr uint32_t KeyUp = 1u << 7;
  static constexpr uint32_t Data = 1u << 8;
  static constexpr uint32_t Initialize = 1u << 9;
  static constexpr uint32_t Press = 1u << 10;
  static constexpr uint32_t Release = 1u << 11;
  static constexpr uint32_t ReleaseOutside = 1u << 12;
  static constexpr uint32_t RollOver = 1u << 13;
  static constexpr uint32_t RollOut = 1u << 14;
  static constexpr uint32_t DragOver = 1u << 15;
  static constexpr uint32_t DragOut = 1u << 16;
  static constexpr uint32_t KeyPress = 1u << 17;
  static constexpr uint32_t Construct = 1u << 18;
  static constexpr uint32_t ClipEvents = 0x403FF;
  static constexpr int KeyCodeShift = 24;
};

class Statement {
 public:
  explicit Statement(StatementKind kind) : kind_(kind) {}
  virtual ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  StatementKind kind() const { return kind_; }
  bool is(StatementKind kind) const { return kind_ == kind; }
  // For, ForIn, ForEachIn, While and DoWhile.
  bool isLoop() const;
  // Changes the kind; the payload stays where it is, so only use it between
  // kinds of the same layout (If and ElseIf, While and DoWhile, ...).
  void setKind(StatementKind kind) { kind_ = kind; }

  // Half-open range of the code positions the statement was made from;
  // both -1 when unknown.
  int32_t begin = -1;
  int32_t end = -1;
  // Gives a statement made for one instruction the range [position,
  // position + 1), unless it already carries a range.
  void setInstruction(int32_t position);

  // ---- Links
  Statement* parent() const { return parent_; }
  Statement* firstChild() const { return firstChild_; }
  Statement* lastChild() const { return lastChild_; }
  Statement* previous() const { return previous_; }
  Statement* next() const { return next_; }
  bool hasChildren() const { return firstChild_ != nullptr; }

  // ---- Child list
  // Links `child` as the new last child; returns it.
  Statement* appendChild(StatementPtr child);
  // Links `child` just before `before` (appends when `before` is null).
  Statement* insertBefore(StatementPtr child, Statement* before);
  // Removes `child` from the list without deleting it. (The child that
  // followed it is child->next() before the call.)
  StatementPtr unlinkChild(Statement* child);
  // Unlinks and deletes `child`; returns the child that followed it.
  Statement* removeChild(Statement* child);
  // Deletes all children.
  void clearChildren();
  // Moves the siblings from `first` up to but not including `stop` (to the
  // end of the list when null) into `newParent`, each inserted before
  // `before` (appended when null), keeping their order. Returns `stop`.
  static Statement* moveSiblings(Statement* first, Statement* stop, Statement* newParent, Statement* before);

  // ---- Navigation in pre-order
  // The statement after this one's subtree: the next sibling, else the
  // next sibling of the nearest ancestor that has one, climbing no higher
  // than `root` (the whole tree when null); null at the end.
  Statement* nextAfterSubtree(const Statement* root = nullptr) const;
  // The first child, else nextAfterSubtree(root).
  Statement* nextInOrder(const Statement* root = nullptr) const;
  // The previous sibling's deepest last descendant, else the parent.
  Statement* previousInOrder() const;

  // ---- Copying, tests and searches
  // Deep copy of kind, range, payload and children; no parent or siblings.
  StatementPtr clone() const;
  // A CallStmt calling an Identifier named exactly `name`.
  bool isCallTo(std::u16string_view name) const;
  // The operand searches over this statement's own payload (never its
  // children); see Operand::find, count and collect.
  int find(const Operand& x) const;
  int count(const Operand& x) const;
  void collect(OperandMask mask, std::vector<Operand*>& out);

  // ---- Operand payload, by meaning
  OperandPtr& condition();   // If, ElseIf, For, While, DoWhile
  OperandPtr& subject();     // Switch
  OperandPtr& value();       // Case, Throw, Return, VarDecl, Assign, FieldDecl, NamespaceDecl
  OperandPtr& variable();    // ForIn, ForEachIn, Catch
  OperandPtr& object();      // ForIn, ForEachIn, With
  OperandPtr& type();        // Catch, VarDecl, FieldDecl
  OperandPtr& frame();       // IfFrameLoaded
  OperandPtr& target();      // TellTarget, Assign
  OperandPtr& name();        // VarDecl, FunctionDecl, Label, Package, Import, UseNamespace,
                             // FieldDecl, MethodDecl, NamespaceDecl, ClassDecl
  OperandPtr& expression();  // ExprStmt
  OperandPtr& access();      // FieldDecl, MethodDecl, NamespaceDecl, ClassDecl
  OperandPtr& baseClass();   // ClassDecl
  OperandPtr& source();      // Embed
  OperandPtr& mimeType();    // Embed
  Operand* condition() const { return const_cast<Statement*>(this)->condition().get(); }
  Operand* subject() const { return const_cast<Statement*>(this)->subject().get(); }
  Operand* value() const { return const_cast<Statement*>(this)->value().get(); }
  Operand* variable() const { return const_cast<Statement*>(this)->variable().get(); }
  Operand* object() const { return const_cast<Statement*>(this)->object().get(); }
  Operand* type() const { return const_cast<Statement*>(this)->type().get(); }
  Operand* frame() const { return const_cast<Statement*>(this)->frame().get(); }
  Operand* target() const { return const_cast<Statement*>(this)->target().get(); }
  Operand* name() const { return const_cast<Statement*>(this)->name().get(); }
  Operand* expression() const { return const_cast<Statement*>(this)->expression().get(); }
  Operand* access() const { return const_cast<Statement*>(this)->access().get(); }
  Operand* baseClass() const { return const_cast<Statement*>(this)->baseClass().get(); }
  Operand* source() const { return const_cast<Statement*>(this)->source().get(); }
  Operand* mimeType() const { return const_cast<Statement*>(this)->mimeType().get(); }
  // Operand slot 1 to 4 by number, for code that treats kinds alike (the
  // slot numbers are those of the kind list above, counting operands and
  // non-operand slots alike).
  OperandPtr& operandSlot(int number);
  Operand* operandSlot(int number) const { return const_cast<Statement*>(this)->operandSlot(number).get(); }

  // ---- Other payload
  // The init and step statements of a For. They are not children, but
  // their parent is the For.
  Statement* init() const { return init_.get(); }
  Statement* step() const { return step_.get(); }
  void setInit(StatementPtr init);
  void setStep(StatementPtr step);
  StatementPtr takeInit();
  StatementPtr takeStep();
  // FunctionDecl, MethodDecl.
  std::unique_ptr<Function>& function() { return function_; }
  Function* function() const { return function_.get(); }
  // CallStmt.
  std::unique_ptr<CallNode>& call() { return call_; }
  CallNode* call() const { return call_.get(); }
  // ClassDecl.
  std::unique_ptr<OperandList>& interfaces() { return interfaces_; }
  OperandList* interfaces() const { return interfaces_.get(); }
  // ForIn/ForEachIn (nonzero: declared with var), FieldDecl, MethodDecl,
  // ClassDecl flags; EventHandler event flags.
  uint32_t flags() const { return flags_; }
  void setFlags(uint32_t flags) { flags_ = flags; }
  // Comment.
  String& comment() { return comment_; }
  const String& comment() const { return comment_; }

 private:
  friend class TreeDisposer;
  friend class TreeCopier;

  enum Role { kCondition, kSubject, kValue, kVariable, kObject, kType, kFrame, kTarget,
              kName, kExpression, kAccess, kBaseClass, kSource, kMimeType, kRoleCount };
  static constexpr int kSpareSlot = 4;
  OperandPtr& slotFor(Role role);
  void link(Statement* child, Statement* before);

  StatementKind kind_;
  Statement* parent_ = nullptr;
  Statement* firstChild_ = nullptr;  // owned, as is every next_ along the list
  Statement* lastChild_ = nullptr;
  Statement* previous_ = nullptr;
  Statement* next_ = nullptr;
  OperandPtr operands_[5];  // by operand slot 1-4; [4] is the spare
  StatementPtr init_, step_;
  std::unique_ptr<Function> function_;
  std::unique_ptr<CallNode> call_;
  std::unique_ptr<OperandList> interfaces_;
  uint32_t flags_ = 0;
  String comment_;
};

// ---------------------------------------------------------------------------
// Factories, one per kind; the arguments follow the order of the payload in
// the kind list. Optional operands may be null.

StatementPtr makeBlock();
StatementPtr makeIf(OperandPtr condition);
StatementPtr makeElseIf(OperandPtr condition);
StatementPtr makeElse();
StatementPtr makeSwitch(OperandPtr subject);
StatementPtr makeCase(OperandPtr value);
StatementPtr makeDefault();
// The init and step statements get the For as parent.
StatementPtr makeFor(OperandPtr condition, StatementPtr init, StatementPtr step);
StatementPtr makeForIn(OperandPtr variable, OperandPtr object, bool declare);
StatementPtr makeForEachIn(OperandPtr variable, OperandPtr object, bool declare);
StatementPtr makeWhile(OperandPtr condition);
StatementPtr makeDoWhile(OperandPtr condition);
StatementPtr makeTry();
StatementPtr makeCatch(OperandPtr variable, OperandPtr type);
StatementPtr makeFinally();
StatementPtr makeBreak();
StatementPtr makeContinue();
StatementPtr makeThrow(OperandPtr value);
StatementPtr makeReturn(OperandPtr value);
StatementPtr makeWith(OperandPtr object);
StatementPtr makeIfFrameLoaded(OperandPtr frame);
StatementPtr makeTellTarget(OperandPtr target);
StatementPtr makeVarDecl(OperandPtr value, OperandPtr name, OperandPtr type);
StatementPtr makeAssign(OperandPtr value, OperandPtr target);
StatementPtr makeCallStmt(std::unique_ptr<CallNode> call);
StatementPtr makeFunctionDecl(OperandPtr name, std::unique_ptr<Function> function);
StatementPtr makeExprStmt(OperandPtr expression);
StatementPtr makeInitClip();
StatementPtr makeEventHandler(uint32_t eventFlags);
StatementPtr makeLabel(OperandPtr label);
StatementPtr makePackage(OperandPtr name);
StatementPtr makeImport(OperandPtr name);
StatementPtr makeUseNamespace(OperandPtr ns);
StatementPtr makeFieldDecl(OperandPtr access, OperandPtr name, OperandPtr value, OperandPtr type, uint32_t flags);
StatementPtr makeMethodDecl(OperandPtr access, OperandPtr name, std::unique_ptr<Function> function, uint32_t flags);
StatementPtr makeNamespaceDecl(OperandPtr access, OperandPtr name, OperandPtr value);
StatementPtr makeClassDecl(OperandPtr access, OperandPtr name, OperandPtr baseClass,
                           std::unique_ptr<OperandList> interfaces, uint32_t flags);
StatementPtr makeEmbed(OperandPtr source, OperandPtr mimeType);
StatementPtr makeComment(String text);

// A CallStmt calling the function `name` (an Identifier of role
// FunctionName) with the arguments in order.
StatementPtr makeCallStmt(String name, std::vector<OperandPtr> arguments);
StatementPtr makeCallStmt(String name);
StatementPtr makeCallStmt(String name, OperandPtr a);
StatementPtr makeCallStmt(String name, OperandPtr a, OperandPtr b);
StatementPtr makeCallStmt(String name, OperandPtr a, OperandPtr b, OperandPtr c);

}  // namespace orvex
