/*
 * Turns statement and operand trees into ActionScript source text. Instead of recursing, run keeps
 * an explicit stack of Items. Each expand method writes what it can at once and queues the rest
 * with add into sequence_, which run pushes back in reverse so the pieces print in order. An
 * expansion's direct writes therefore come out before any item it adds. write keeps the
 * indentation, line-start and last-character state that every path shares, and printSource wraps
 * one printer around a string stream.
 */
#include "code/source_printer.h"

#include <algorithm>
#include <charconv>

#include "code/function.h"
#include "code/multiname.h"
#include "code/number_text.h"

namespace orvex {

namespace {

// Precedence of a sub-operand for the parenthesis rules: only operators
// are ever wrapped, so everything else binds tightest.
int precedenceOf(const Operand* op) {
  // Null counts as a non-operator too, so it is never wrapped.
  if (!op || !op->is(OperandKind::Operator)) return 1000;
  return operatorRow(op->operatorCode()).precedence;
}

bool isUndefined(const Operand* op) { return op && op->is(OperandKind::Undefined); }

// Key names of keyPress handlers for the key codes below 20; the empty
// entries print as the character itself.
constexpr std::u16string_view kKeyNames[20] = {
    u"<Null>", u"<Left>", u"<Right>", u"<Home>",  u"<End>", u"<Insert>", u"<Delete>", u"",       u"<Backspace>", u"",
    u"",       u"",       u"",        u"<Enter>", u"<Up>",  u"<Down>",   u"<PageUp>", u"<PageDown>", u"<Tab>",   u"<Escape>",
};

struct EventName {
  uint32_t flag;
  std::u16string_view name;
};

constexpr EventName kButtonEvents[] = {
    {EventFlag::Press, u"press"},       {EventFlag::Release, u"release"}, {EventFlag::ReleaseOutside, u"releaseOutside"},
    {EventFlag::RollOver, u"rollOver"}, {EventFlag::RollOut, u"rollOut"}, {EventFlag::DragOver, u"dragOver"},
    {EventFlag::DragOut, u"dragOut"},
};

// In this order; only the first that is set is printed.
constexpr EventName kClipEvents[] = {
    {EventFlag::Load, u"load"},           {EventFlag::Unload, u"unload"},       {EventFlag::EnterFrame, u"enterFrame"},
    {EventFlag::MouseDown, u"mouseDown"}, {EventFlag::MouseMove, u"mouseMove"}, {EventFlag::MouseUp, u"mouseUp"},
    {EventFlag::KeyDown, u"keyDown"},     {EventFlag::KeyUp, u"keyUp"},         {EventFlag::Data, u"data"},
    {EventFlag::Initialize, u"initialize"}, {EventFlag::Construct, u"construct"},
};

constexpr std::u16string_view kAccessKeywords[4] = {u"public", u"private", u"protected", u"internal"};

bool isSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

// ---------------------------------------------------------------------------
// Output primitives

void SourcePrinter::write(std::u16string_view t) {
  if (t.empty()) return;
  if (atLineStart_) {
    static constexpr std::u16string_view kTabs =
        u"\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"
        u"\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    static_assert(kTabs.size() == kMaxIndentTabs);
    // Indentation below zero or beyond kMaxIndentTabs is clamped, so deep nesting or unbalanced
    // newline deltas never read past the tab string.
    const int32_t tabs = std::clamp(indent_, 0, kMaxIndentTabs);
    if (tabs > 0) output_.write(kTabs.substr(0, static_cast<size_t>(tabs)));
    atLineStart_ = false;
  }
  // Two signs in a row would read as ++ or --: - -x, a - -1.
  if ((t[0] == u'-' || t[0] == u'+') && lastChar_ == t[0]) output_.write(u" ");
  output_.write(t);
  // lastChar_ keeps the final character so the next write can check for a doubled sign.
  lastChar_ = t.back();
}

void SourcePrinter::writeNewline(int32_t delta) {
  // CRLF is emitted only when the line has text, so consecutive newlines collapse and no blank
  // line is printed. The indent change applies either way, which is how newline(1) after a brace
  // and newline(-1) before one shift the next line.
  if (!atLineStart_) {
    output_.write(u"\r\n");
    atLineStart_ = true;
    lastChar_ = u'\n';
  }
  indent_ += delta;
}

void SourcePrinter::writeInteger(int64_t value) {
  // 24 chars cover the longest int64, a sign and 19 digits; the ASCII digits are then widened one
  // by one to UTF-16.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  char16_t text[24];
  size_t n = 0;
  for (const char* p = digits; p != result.ptr; ++p) text[n++] = static_cast<char16_t>(*p);
  write(std::u16string_view(text, n));
}

void SourcePrinter::writeQuoted(std::u16string_view s) {
  write(u"\"");
  // run is the start of the pending stretch of characters that need no escape; it is written as
  // one piece before each escape. E.g. a"b writes a, then the escaped quote, then b after the
  // loop.
  size_t run = 0;
  char16_t code[7];
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    std::u16string_view escape;
    switch (c) {
      case u'\b': escape = u"\\b"; break;
      case u'\t': escape = u"\\t"; break;
      case u'\n': escape = u"\\n"; break;
      case u'\f': escape = u"\\f"; break;
      case u'\r': escape = u"\\r"; break;
      case u'"': escape = u"\\\""; break;
      case u'\'': escape = u"\\'"; break;
      case u'\\': escape = u"\\\\"; break;
      default: {
        // Characters an XML file cannot carry (other control characters,
        // U+FFFE, U+FFFF, lone surrogates) and the line and paragraph
        // separators, which end a line inside a string literal, print as
        // \uXXXX, which keeps the string's value in every kind of output.
        bool spell = c < 0x20 || c == 0x2028 || c == 0x2029 || c == 0xFFFE || c == 0xFFFF;
        if (isSurrogate(c)) {
          // A high surrogate followed by a low one stays in the run; either half alone is spelled.
          if (isHighSurrogate(c) && i + 1 < s.size() && isLowSurrogate(s[i + 1])) {
            ++i;  // a proper pair prints as it is
            continue;
          }
          spell = true;
        }
        if (!spell) continue;
        static constexpr char16_t kHex[] = u"0123456789ABCDEF";
        code[0] = u'\\';
        code[1] = u'u';
        for (int k = 0; k < 4; ++k) code[2 + k] = kHex[(c >> (12 - 4 * k)) & 0xF];
        escape = std::u16string_view(code, 6);
        break;
      }
    }
    if (i > run) write(s.substr(run, i - run));
    write(escape);
    run = i + 1;
  }
  if (s.size() > run) write(s.substr(run));
  write(u"\"");
}

// ---------------------------------------------------------------------------
// The work loop

void SourcePrinter::printStatement(const Statement& s, bool terminate) { run(statement(&s, terminate)); }

// Prints the children as a list marked as starting with the first child, so no separator precedes
// it.
void SourcePrinter::printChildren(const Statement& s) { run(children(s.firstChild(), true)); }

void SourcePrinter::printOperand(const Operand& op) { run(operand(&op)); }

// Only items above the stack size at entry are processed, so the loop ends once everything this
// call pushed has printed.
void SourcePrinter::run(Item first) {
  const size_t base = stack_.size();
  stack_.push_back(first);
  while (stack_.size() > base) {
    const Item item = stack_.back();
    stack_.pop_back();
    // Each expansion starts with an empty sequence_; its add calls fill it, while its write calls
    // go out immediately.
    sequence_.clear();
    switch (item.type) {
      case ItemType::Text: write(item.text); break;
      case ItemType::Newline: writeNewline(item.number); break;
      case ItemType::Operand:
        if (item.node) expandOperand(*static_cast<const Operand*>(item.node));
        break;
      case ItemType::Wrapped:
        add(text(u"("));
        add(operand(static_cast<const Operand*>(item.node)));
        add(text(u")"));
        break;
      case ItemType::Access:
        if (item.node) expandAccess(*static_cast<const Operand*>(item.node));
        break;
      case ItemType::Statement:
        // A statement item's number carries the terminate flag.
        if (item.node) expandStatement(*static_cast<const Statement*>(item.node), item.number != 0);
        break;
      case ItemType::Children: {
        const auto* child = static_cast<const Statement*>(item.node);
        if (!child) break;
        // number is nonzero for a list's first child, which needs no separator because the block's
        // newline(1) already ended the line. Later children start a new line, except else if,
        // else, catch and finally, which follow the previous brace on the same line.
        if (!item.number) {
          const StatementKind k = child->kind();
          if (k == StatementKind::ElseIf || k == StatementKind::Else || k == StatementKind::Catch ||
              k == StatementKind::Finally)
            write(u" ");
          else
            writeNewline(0);
        }
        add(statement(child, true));
        // The rest of the list is queued as one Children item, so a long list of siblings takes
        // one stack item at a time rather than one per sibling.
        add(children(child->next(), false));
        break;
      }
      case ItemType::FunctionTail: expandFunctionTail(static_cast<const Function*>(item.node)); break;
      case ItemType::Call:
        if (item.node) expandCall(*static_cast<const CallNode*>(item.node));
        break;
    }
    // The expansion's items go on the stack last first, so that they come
    // off in order.
    stack_.insert(stack_.end(), sequence_.rbegin(), sequence_.rend());
  }
}

// ---------------------------------------------------------------------------
// Expressions

void SourcePrinter::expandOperand(const Operand& op) {
  switch (op.kind()) {
    case OperandKind::Undefined: write(u"undefined"); break;
    case OperandKind::Null: write(u"null"); break;
    case OperandKind::True: write(u"true"); break;
    case OperandKind::False: write(u"false"); break;
    case OperandKind::NaN: write(u"NaN"); break;
    // Floats and doubles print through numberText; every integer kind goes through writeInteger.
    case OperandKind::Float: write(numberText(op.floatValue()).view()); break;
    case OperandKind::Double: write(numberText(op.doubleValue()).view()); break;
    case OperandKind::Integer: writeInteger(op.integerValue()); break;
    case OperandKind::UnsignedInteger: writeInteger(op.unsignedValue()); break;
    case OperandKind::Byte: writeInteger(op.byteValue()); break;
    case OperandKind::StringLiteral:
    case OperandKind::NamespaceLiteral: writeQuoted(op.text.view()); break;
    case OperandKind::Identifier:
    case OperandKind::AccessNamespace: write(op.text.view()); break;
    case OperandKind::Temporary:
      // A temporary prints as __u followed by its number, e.g. number 3 gives __u3.
      write(u"__u");
      writeInteger(op.temporaryNumber());
      break;
    case OperandKind::ObjectLiteral: {
      add(text(u"{"));
      // A literal without its object or element list prints as empty braces or brackets.
      if (const Object* object = op.object()) {
        bool first = true;
        for (const auto& e : object->entries) {
          if (!first) add(text(u", "));
          first = false;
          add(operand(e.key.get()));
          add(text(u": "));
          add(operand(e.value.get()));
        }
      }
      add(text(u"}"));
      break;
    }
    case OperandKind::ArrayLiteral: {
      add(text(u"["));
      if (const OperandList* list = op.elements()) {
        for (size_t i = 0; i < list->items.size(); ++i) {
          if (i) add(text(u", "));
          add(operand(list->items[i].get()));
        }
      }
      add(text(u"]"));
      break;
    }
    case OperandKind::FunctionLiteral:
      add(text(u"function "));
      add(functionTail(op.function()));
      break;
    case OperandKind::Call:
      if (const CallNode* c = op.call()) expandCall(*c);
      break;
    case OperandKind::Operator:
      if (const OperatorNode* node = op.operatorNode()) expandOperator(*node);
      break;
    case OperandKind::MultinameRef:
      if (const Multiname* name = op.multiname()) expandMultiname(*name);
      break;
  }
}

void SourcePrinter::expandCall(const CallNode& c) {
  const Operand* callee = c.callee.get();
  // A function literal called in place is wrapped too: "function" first
  // would start a declaration.
  const bool wrap = callee && ((callee->is(OperandKind::Operator) &&
                                static_cast<int32_t>(callee->operatorCode()) < static_cast<int32_t>(OperatorCode::Member)) ||
                               callee->is(OperandKind::FunctionLiteral));
  add(sub(callee, wrap));
  add(text(u"("));
  for (size_t i = 0; i < c.arguments.size(); ++i) {
    if (i) add(text(u", "));
    add(operand(c.arguments[i].get()));
  }
  add(text(u")"));
}

void SourcePrinter::expandOperator(const OperatorNode& node) {
  // An unknown operator code prints nothing at all.
  if (!isValidOperator(node.code)) return;
  const int32_t code = static_cast<int32_t>(node.code);
  const OperatorTableRow& row = operatorRow(node.code);
  const int p = row.precedence;
  const Operand* a = node.a.get();
  const Operand* b = node.b.get();
  const Operand* c = node.c.get();
  using O = OperatorCode;
  // The branches rely on the order of OperatorCode: assignments up to BitOrAssign, binary
  // operators up to Modulo, prefix signs up to Not. The conditional is picked out before the
  // binary range test.
  if (code <= static_cast<int32_t>(O::BitOrAssign)) {  // assignments: never wrapped
    add(operand(a));
    add(text(u" "));
    add(text(row.text));
    add(text(u" "));
    add(operand(b));
  } else if (node.code == O::Conditional) {
    // A conditional as the condition needs its parentheses: a ? b : c ? d : e
    // reads as a ? b : (c ? d : e).
    add(sub(a, precedenceOf(a) <= p));
    add(text(u" ? "));
    // The two branches are wrapped only when they bind looser than the conditional itself.
    add(sub(b, precedenceOf(b) < p));
    add(text(u" : "));
    add(sub(c, precedenceOf(c) < p));
  } else if (code <= static_cast<int32_t>(O::Modulo)) {  // binary: equal precedence on the right is wrapped
    // The left side is wrapped only when it binds looser, so (a - b) - c prints as a - b - c. A
    // right side of equal precedence is wrapped, so a - (b - c) keeps its parentheses.
    add(sub(a, precedenceOf(a) < p));
    add(text(u" "));
    add(text(row.text));
    add(text(u" "));
    add(sub(b, precedenceOf(b) <= p));
  } else if (code <= static_cast<int32_t>(O::Not)) {  // prefix signs
    add(text(row.text));
    add(sub(a, precedenceOf(a) < p));
  } else if (node.code == O::TypeOf || node.code == O::New || node.code == O::Delete) {
    add(text(row.text));
    add(text(u" "));
    add(sub(a, precedenceOf(a) < p));
  } else if (node.code == O::PostIncrement || node.code == O::PostDecrement) {
    add(sub(a, precedenceOf(a) < p));
    add(text(row.text));
  } else if (node.code == O::Member) {
    add(sub(a, precedenceOf(a) < p));
    add(text(u"."));
    // A right side of equal precedence, such as another member access, is wrapped.
    add(sub(b, precedenceOf(b) <= p));
  } else if (node.code == O::Index) {
    add(sub(a, precedenceOf(a) < p));
    add(text(u"["));
    // The index needs no parentheses because the brackets delimit it.
    add(operand(b));
    add(text(u"]"));
  } else if (node.code == O::Cast || node.code == O::Coerce) {
    // Casts and coercions print in call form, a(b), with neither side wrapped.
    add(operand(a));
    add(text(u"("));
    add(operand(b));
    add(text(u")"));
  } else {  // qualified name
    add(sub(a, precedenceOf(a) < p));
    add(text(u":"));
    add(sub(b, precedenceOf(b) <= p));
  }
}

void SourcePrinter::expandMultiname(const Multiname& m) {
  const Operand* object = m.object.get();
  const Operand* ns = m.ns.get();
  const bool attribute = (m.flags & Multiname::kAttribute) != 0;
  const bool runtimeName = (m.flags & Multiname::kRuntimeName) != 0;
  if (object) add(sub(object, true));
  if (!ns || (ns->is(OperandKind::AccessNamespace) && ns->text.empty())) {
    // With no namespace, a dot follows the object except before a non-attribute runtime name,
    // which prints as object[name]; an attribute runtime name gives object.@[name].
    if (object && !(runtimeName && !attribute)) add(text(u"."));
  } else {
    const bool named = ns->is(OperandKind::AccessNamespace) && ns->accessCode() == AccessCode::Named;
    if (object) add(text(u"."));
    add(operand(ns));
    // With a namespace, an object gives object.ns::name. Without an object, a Named access
    // namespace gives ns::name and any other gives ns.name.
    add(text(!object && !named ? u"." : u"::"));
  }
  if (attribute) add(text(u"@"));
  if (runtimeName) {
    add(text(u"["));
    add(operand(m.name.get()));
    add(text(u"]"));
  } else {
    add(operand(m.name.get()));
  }
  // Type arguments print as .<A, B>; an empty list prints nothing.
  if (m.typeArguments && !m.typeArguments->items.empty()) {
    add(text(u".<"));
    for (size_t i = 0; i < m.typeArguments->items.size(); ++i) {
      if (i) add(text(u", "));
      add(operand(m.typeArguments->items[i].get()));
    }
    add(text(u">"));
  }
}

void SourcePrinter::expandAccess(const Operand& op) {
  if (!op.is(OperandKind::AccessNamespace)) {
    add(operand(&op));
  } else if (!op.text.empty()) {
    // A namespace with text prints that text. Otherwise access codes 0 to 3 choose public,
    // private, protected or internal, and any other code prints nothing.
    write(op.text.view());
  } else {
    const auto code = static_cast<int32_t>(op.accessCode());
    if (code >= 0 && code < 4) write(kAccessKeywords[code]);
  }
}

// "(a, b:Type = 1, ...rest) : Type" and the body, when there is one.
void SourcePrinter::expandFunctionTail(const Function* f) {
  // A null function still prints (). The rest parameter gets a comma only after declared
  // parameters, e.g. parameter a and rest r give (a, ...r).
  add(text(u"("));
  if (f) {
    for (size_t i = 0; i < f->parameters.size(); ++i) {
      if (i) add(text(u", "));
      add(operand(f->parameters[i].name.get()));
      if (f->parameters[i].type) {
        add(text(u":"));
        add(operand(f->parameters[i].type.get()));
      }
      if (const Operand* value = f->defaultOf(i)) {
        add(text(u" = "));
        add(operand(value));
      }
    }
    if (!f->restName.empty()) {
      if (!f->parameters.empty()) add(text(u", "));
      add(text(u"..."));
      add(text(f->restName.view()));
    }
  }
  add(text(u")"));
  if (f && f->returnType) {
    add(text(u" : "));
    add(operand(f->returnType.get()));
  }
  // Without a body only the signature is printed; FunctionDecl and MethodDecl then add the
  // semicolon.
  if (f && f->body) {
    add(text(u" {"));
    add(newline(1));
    add(children(f->body->firstChild(), true));
    add(newline(-1));
    add(text(u"}"));
  }
}

// ---------------------------------------------------------------------------
// Statements

void SourcePrinter::addBlock(const Statement& s) {
  // The opening brace stays on the keyword's line; newline(1) indents the children and newline(-1)
  // brings the closing brace back out.
  add(text(u" {"));
  add(newline(1));
  add(children(s.firstChild(), true));
  add(newline(-1));
  add(text(u"}"));
}

void SourcePrinter::addKeywordBlock(std::u16string_view keyword, const Statement& s, bool withCondition) {
  add(text(keyword));
  if (withCondition) {
    // The condition is operand slot 1; when it is null, the keyword goes straight to its block.
    if (const Operand* condition = s.operandSlot(1)) {
      add(text(u" ("));
      add(operand(condition));
      add(text(u")"));
    }
  }
  addBlock(s);
}

void SourcePrinter::writeHandlerHead(uint32_t flags) {
  // A clip handler prints only the first set event in kClipEvents order; the closing parenthesis
  // is added by the caller.
  if (flags & EventFlag::ClipEvents) {
    write(u"onClipEvent(");
    for (const EventName& e : kClipEvents) {
      if (flags & e.flag) {
        write(e.name);
        break;
      }
    }
    return;
  }
  write(u"on(");
  bool first = true;
  // Button events print every set flag in table order, comma separated, with keyPress last.
  for (const EventName& e : kButtonEvents) {
    if (!(flags & e.flag)) continue;
    if (!first) write(u", ");
    first = false;
    write(e.name);
  }
  if (flags & EventFlag::KeyPress) {
    if (!first) write(u", ");
    write(u"keyPress \"");
    // The key code sits in the bits above KeyCodeShift.
    const auto key = static_cast<char16_t>(flags >> EventFlag::KeyCodeShift);
    // Codes below 20 with a name print that name and 32 prints <Space>. A backslash is doubled
    // because it sits inside quotes, and any other code prints as the character itself.
    if (key < 20 && !kKeyNames[key].empty()) write(kKeyNames[key]);
    else if (key == 32) write(u"<Space>");
    else if (key == u'\\') write(u"\\\\");
    else write(std::u16string_view(&key, 1));
    write(u"\"");
  }
}

void SourcePrinter::expandStatement(const Statement& s, bool terminate) {
  using K = StatementKind;
  auto semicolon = [&] {
    // Statements printed with terminate false, such as a for header's init and step, get no
    // semicolon from here.
    if (terminate) add(text(u";"));
  };
  switch (s.kind()) {
    case K::Block: add(children(s.firstChild(), true)); break;
    case K::If: addKeywordBlock(u"if", s, true); break;
    case K::ElseIf: addKeywordBlock(u"else if", s, true); break;
    case K::Else: addKeywordBlock(u"else", s, false); break;
    case K::Switch: addKeywordBlock(u"switch", s, true); break;
    case K::Case:
      add(text(u"case "));
      add(operand(s.value()));
      add(text(u":"));
      add(newline(1));
      add(children(s.firstChild(), true));
      add(newline(-1));
      break;
    case K::Default:
      add(text(u"default:"));
      add(newline(1));
      add(children(s.firstChild(), true));
      add(newline(-1));
      break;
    case K::For:
      add(text(u"for ("));
      // Init and step print unterminated, so only the two separators written here appear in the
      // header, e.g. for (i = 0; i < n; i++).
      if (s.init()) add(statement(s.init(), false));
      add(text(u";"));
      if (s.condition()) {
        add(text(u" "));
        add(operand(s.condition()));
      }
      add(text(u";"));
      if (s.step()) {
        add(text(u" "));
        add(statement(s.step(), false));
      }
      add(text(u")"));
      addBlock(s);
      break;
    case K::ForIn:
    case K::ForEachIn: {
      add(text(s.is(K::ForIn) ? u"for (" : u"for each ("));
      // Any nonzero flag marks the loop variable as declared in the header.
      if (s.flags()) add(text(u"var "));
      add(operand(s.variable()));
      add(text(u" in "));
      const Operand* object = s.object();
      add(sub(object, precedenceOf(object) < 8));
      add(text(u")"));
      addBlock(s);
      break;
    }
    case K::While: addKeywordBlock(u"while", s, true); break;
    case K::DoWhile:
      add(text(u"do "));
      addBlock(s);
      // The condition follows the closing brace, and the semicolon comes after it.
      add(text(u" while("));
      add(operand(s.condition()));
      add(text(u")"));
      semicolon();
      break;
    case K::Try: addKeywordBlock(u"try", s, false); break;
    case K::Catch:
      add(text(u"catch ("));
      add(operand(s.variable()));
      if (s.type()) {
        add(text(u":"));
        add(operand(s.type()));
      }
      add(text(u")"));
      addBlock(s);
      break;
    case K::Finally: addKeywordBlock(u"finally", s, false); break;
    case K::Break:
      add(text(u"break"));
      semicolon();
      break;
    case K::Continue:
      add(text(u"continue"));
      semicolon();
      break;
    case K::Throw:
      add(text(u"throw"));
      if (s.value()) {
        add(text(u" "));
        add(operand(s.value()));
      }
      semicolon();
      break;
    case K::Return:
      add(text(u"return"));
      // An undefined return value is left out, giving return;.
      if (s.value() && !isUndefined(s.value())) {
        add(text(u" "));
        add(operand(s.value()));
      }
      semicolon();
      break;
    case K::With: addKeywordBlock(u"with", s, true); break;
    case K::IfFrameLoaded: addKeywordBlock(u"ifFrameLoaded", s, true); break;
    case K::TellTarget: addKeywordBlock(u"tellTarget", s, true); break;
    case K::VarDecl:
      add(text(u"var "));
      add(operand(s.name()));
      if (s.type()) {
        add(text(u":"));
        add(operand(s.type()));
      }
      // An undefined initial value is omitted, so var x; stays bare; FieldDecl below prints any
      // value it has.
      if (s.value() && !isUndefined(s.value())) {
        add(text(u" = "));
        add(operand(s.value()));
      }
      semicolon();
      break;
    case K::Assign:
      add(operand(s.target()));
      add(text(u" = "));
      add(operand(s.value()));
      semicolon();
      break;
    case K::CallStmt:
      add(call(s.call()));
      semicolon();
      break;
    case K::FunctionDecl:
      add(text(u"function "));
      add(operand(s.name()));
      add(functionTail(s.function()));
      // A function without a body ends with a semicolon; one with a body ends at its brace.
      if (!s.function() || !s.function()->body) semicolon();
      break;
    case K::ExprStmt:
      add(operand(s.expression()));
      semicolon();
      break;
    case K::InitClip:
      add(text(u"#initclip"));
      // #initclip and #endinitclip sit on their own lines, with the children between them at the
      // same indentation.
      add(newline(0));
      add(children(s.firstChild(), true));
      add(newline(0));
      add(text(u"#endinitclip"));
      break;
    case K::EventHandler:
      // The head is written at once, ahead of the items this case adds, so the closing parenthesis
      // added next follows it.
      writeHandlerHead(s.flags());
      add(text(u")"));
      addBlock(s);
      break;
    case K::Label:
      add(operand(s.name()));
      add(text(u":"));
      // A label takes no semicolon; the statement after it starts a new line as the next child.
      break;
    case K::Package:
      add(text(u"package"));
      if (s.name()) {
        add(text(u" "));
        add(operand(s.name()));
      }
      addBlock(s);
      break;
    case K::Import:
      add(text(u"import "));
      add(operand(s.name()));
      semicolon();
      break;
    case K::UseNamespace:
      add(text(u"use namespace "));
      add(operand(s.name()));
      semicolon();
      break;
    case K::FieldDecl:
      if (s.access()) {
        add(access(s.access()));
        add(text(u" "));
      }
      if (s.flags() & FieldFlag::Static) add(text(u"static "));
      add(text(s.flags() & FieldFlag::Constant ? u"const " : u"var "));
      add(operand(s.name()));
      if (s.type()) {
        add(text(u":"));
        add(operand(s.type()));
      }
      if (s.value()) {
        add(text(u" = "));
        add(operand(s.value()));
      }
      semicolon();
      break;
    case K::MethodDecl: {
      const Function* f = s.function();
      const bool hasBody = f && f->body;
      const Operand* accessOperand = s.access();
      // The access keyword prints for a method with a body, and for a bodiless one only when it is
      // a Named access namespace.
      if (accessOperand && (hasBody || (accessOperand->is(OperandKind::AccessNamespace) &&
                                        accessOperand->accessCode() == AccessCode::Named))) {
        add(access(accessOperand));
        add(text(u" "));
      }
      if (s.flags() & MethodFlag::Static) add(text(u"static "));
      if (s.flags() & MethodFlag::Override) add(text(u"override "));
      if (s.flags() & MethodFlag::Final) add(text(u"final "));
      add(text(u"function "));
      if (s.flags() & MethodFlag::Getter) add(text(u"get "));
      if (s.flags() & MethodFlag::Setter) add(text(u"set "));
      add(operand(s.name()));
      add(functionTail(f));
      // A bodiless method always ends with a semicolon, whatever terminate says.
      if (!hasBody) add(text(u";"));
      break;
    }
    case K::NamespaceDecl:
      if (s.access()) {
        add(access(s.access()));
        add(text(u" "));
      }
      add(text(u"namespace "));
      add(operand(s.name()));
      if (s.value()) {
        add(text(u" = "));
        add(operand(s.value()));
      }
      semicolon();
      break;
    case K::ClassDecl: {
      if (s.access()) {
        add(access(s.access()));
        add(text(u" "));
      }
      const bool isInterface = (s.flags() & ClassFlag::Interface) != 0;
      if (s.flags() & ClassFlag::Dynamic) add(text(u"dynamic "));
      if (s.flags() & ClassFlag::Final) add(text(u"final "));
      add(text(isInterface ? u"interface " : u"class "));
      add(operand(s.name()));
      if (s.baseClass()) {
        add(text(u" extends "));
        add(operand(s.baseClass()));
      }
      if (const OperandList* interfaces = s.interfaces(); interfaces && !interfaces->items.empty()) {
        // A class lists interfaces after implements. An interface lists them after extends, or
        // after a comma when it already extends a base.
        add(text(!isInterface ? u" implements " : s.baseClass() ? u", " : u" extends "));
        for (size_t i = 0; i < interfaces->items.size(); ++i) {
          if (i) add(text(u", "));
          add(operand(interfaces->items[i].get()));
        }
      }
      addBlock(s);
      break;
    }
    case K::Embed:
      add(text(u"[Embed(source="));
      add(operand(s.source()));
      if (s.mimeType()) {
        add(text(u", mimeType="));
        add(operand(s.mimeType()));
      }
      add(text(u")]"));
      break;
    case K::Comment:
      // A comment prints as // and two spaces ahead of the text, with no newline of its own.
      add(text(u"//  "));
      add(text(s.comment().view()));
      break;
  }
}

// ---------------------------------------------------------------------------

String printSource(const Statement& root) {
  // Each call uses a fresh printer over its own string, so indentation and last-character state
  // start from zero.
  StringOutputStream out;
  SourcePrinter(out).printStatement(root, true);
  return out.take();
}

String printSource(const Operand& expression) {
  StringOutputStream out;
  SourcePrinter(out).printOperand(expression);
  return out.take();
}

}  // namespace orvex
