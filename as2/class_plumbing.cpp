/*
 * Replaces %extends and %implements pseudo-statements by comments throughout a statement tree.
 * Instead of recursing, it keeps a stack of bodies: each body is walked in order, and function
 * bodies found in its statements or their expressions are pushed and walked later.
 */
#include "as2/class_plumbing.h"

#include <vector>

#include "code/function.h"
#include "code/pseudo_calls.h"
#include "code/source_printer.h"

namespace orvex::as2 {
namespace {

// A missing argument prints as undefined; every call that is not %extends is described as
// implements.
String describe(const Statement& s) {
  const CallNode& call = *s.call();
  const Operand* first = call.arguments.size() > 0 ? call.arguments[0].get() : nullptr;
  const Operand* second = call.arguments.size() > 1 ? call.arguments[1].get() : nullptr;
  const String a = first ? printSource(*first) : String(u"undefined");
  const String b = second ? printSource(*second) : String(u"undefined");
  if (s.isCallTo(pseudo::kExtends)) return String::format(u"ActionExtends: %s extends %s", a, b);
  return String::format(u"ActionImplementsOp: %s implements %s", a, b);
}

}  // namespace

void commentClassPlumbing(Statement& root) {
  std::vector<Statement*> bodies{&root};
  std::vector<Operand*> functions;
  while (!bodies.empty()) {
    Statement* body = bodies.back();
    bodies.pop_back();
    Statement* s = body->firstChild();
    while (s) {
      if (s->isCallTo(pseudo::kExtends) || s->isCallTo(pseudo::kImplements)) {
        StatementPtr comment = makeComment(describe(*s));
        comment->begin = s->begin;
        comment->end = s->end;
        // The comment takes the statement's place and source range; the walk resumes after its
        // subtree without leaving body.
        Statement* made = s->parent()->insertBefore(std::move(comment), s);
        s->parent()->removeChild(s);
        s = made->nextAfterSubtree(body);
        continue;
      }
      // For loops hold their init and step as payload: collect() sees them.
      if (s->function() && s->function()->body) bodies.push_back(s->function()->body.get());
      functions.clear();
      s->collect(maskOf(OperandKind::FunctionLiteral), functions);
      for (Operand* f : functions)
        if (f->function() && f->function()->body) bodies.push_back(f->function()->body.get());
      s = s->nextInOrder(body);
    }
  }
}

}  // namespace orvex::as2
