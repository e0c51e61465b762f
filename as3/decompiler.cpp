#include "as3/decompiler.h"

#include <algorithm>

#include "as3/abc_file.h"
#include "as3/cleanup_passes.h"
#include "as3/context.h"
#include "as3/evaluation.h"
#include "as3/operation.h"
#include "code/multiname.h"
#include "code/pseudo_calls.h"
#include "code/statement.h"

namespace orvex::as3 {

namespace {

// Function literals nested deeper than this are kept as listings.
constexpr size_t kMaxNesting = 32;
// Type names nest for Vector.<Vector.<T>>; a type name that names itself
// must not recurse forever.
constexpr int kMaxTypeDepth = 8;

// A type name is its base name plus one type argument. For example, a type name with base Vector
// and argument int gives the Vector reference with the type argument list [int]. When the argument
// cannot be resolved, the base comes back without arguments. The result is null for name index 0,
// for any kind not listed, and for chains deeper than kMaxTypeDepth.
OperandPtr typeOperandAt(const AbcFile& abc, uint32_t index, int depth) {
  const MultinameInfo info = abc.multinameAt(index);
  switch (info.kind) {
    case kTypeName: {
      if (info.b == 0 || depth >= kMaxTypeDepth) return nullptr;
      OperandPtr base = typeOperandAt(abc, info.b, depth + 1);
      if (base && base->is(OperandKind::MultinameRef)) {
        if (OperandPtr parameter = typeOperandAt(abc, info.a, depth + 1)) {
          auto list = std::make_unique<OperandList>();
          list->items.push_back(std::move(parameter));
          base->multiname()->typeArguments = std::move(list);
        }
      }
      return base;
    }
    case kQName:
    case kQNameA:
    case kMultiname:
    case kMultinameA: {
      if (info.b == 0) return nullptr;
      auto name = std::make_unique<Multiname>();
      const bool qualified = info.kind == kQName || info.kind == kQNameA;
      name->flags = info.kind == kQNameA || info.kind == kMultinameA ? Multiname::kAttribute : 0;
      // A qualified name refers to one namespace by index; a multiname refers to a namespace set.
      name->ns = makeCall(qualified ? pseudo::kNs : pseudo::kNss, makeUnsignedInteger(info.a));
      name->name = makeIdentifier(abc.stringAt(info.b), NameRole::BuiltinName);
      return makeMultinameRef(std::move(name));
    }
    default: return nullptr;
  }
}

}  // namespace

Decompiler::Decompiler(const AbcFile& abc, String where, WarningSink warn)
    : abc_(abc), where_(std::move(where)), warn_(std::move(warn)) {}

Decompiler::~Decompiler() = default;

// The post-increment hands out the current number, so right after a reset to 1 the first temporary
// is number 1.
OperandPtr Decompiler::newTemporary() { return makeTemporary(temporaryCounter++); }

OperandPtr Decompiler::typeOperand(uint32_t multiname) const { return typeOperandAt(abc_, multiname, 0); }

OperandPtr Decompiler::constantOperand(uint32_t index, uint8_t kind) const {
  switch (kind) {
    case kConstantString: return makeStringLiteral(abc_.stringAt(index));
    case kConstantInt: return makeInteger(abc_.intAt(index));
    case kConstantUInt: return makeUnsignedInteger(abc_.uintAt(index));
    case kConstantDouble: return makeDouble(abc_.doubleAt(index));
    case kConstantNamespace: return makeNamespaceLiteral(abc_.stringAt(abc_.namespaceAt(index).name));
    case kConstantFalse: return makeFalse();
    case kConstantTrue: return makeTrue();
    case kConstantNull: return makeNull();
    // Constant kinds not listed give undefined.
    default: return makeUndefined();
  }
}

OperandPtr Decompiler::resolveSlot(const Operand& object, uint32_t slotId, const MethodSite& site) const {
  // Up to three trait lists are searched in order, and the first trait with a matching slot id
  // decides the result.
  const Traits* lists[3] = {nullptr, nullptr, nullptr};
  if (object.is(OperandKind::Identifier)) {
    const std::u16string_view text = object.text.view();
    // On "this" the search order is instance traits, then class traits, then script traits.
    if (text == u"this") {
      if (site.instance) lists[0] = &site.instance->traits;
      if (site.klass) lists[1] = &site.klass->traits;
      if (site.script) lists[2] = &site.script->traits;
    } else if (text == pseudo::kGlobal) {
      if (site.script) lists[0] = &site.script->traits;
    } else if (text == pseudo::kActivation) {
      if (site.body) lists[0] = &site.body->traits;
    } else if (site.klass) {
      const InstanceInfo* instance =
          site.instance ? site.instance : abc_.instanceAt(static_cast<uint32_t>(site.classIndex));
      if (instance && abc_.nameOf(instance->name) == object.text) lists[0] = &site.klass->traits;
    }
  } else if (object.is(OperandKind::Call) && slotId == 1) {
    if (const Operand* index = pseudoIndex(&object, pseudo::kCatch)) {
      const uint32_t e = index->unsignedValue();
      if (!site.body || e >= site.body->exceptions.size()) return nullptr;
      const uint32_t varName = site.body->exceptions[e].varName;
      return makeIdentifier(varName == 0 ? String(u"__e") : abc_.nameOf(varName), NameRole::LocalName);
    }
  }
  for (const Traits* traits : lists) {
    if (!traits) continue;
    for (const auto& trait : *traits) {
      if (trait->slotId != slotId) continue;
      // A matching slot gives a local name and a class gives a type name. Any other trait kind
      // gives null without searching further.
      if (trait->isSlot()) return makeIdentifier(abc_.nameOf(trait->name), NameRole::LocalName);
      if (trait->type() == kTraitClass) return makeIdentifier(abc_.nameOf(trait->name), NameRole::TypeName);
      return nullptr;
    }
  }
  return nullptr;
}

bool Decompiler::decompileMethod(uint32_t method, Function& fn, int32_t script, int32_t klass, int32_t instance,
                                 OperandPtr receiver) {
  const MethodInfo* info = abc_.methodAt(method);
  if (!info) return false;
  fn.parameters.clear();
  fn.parameters.reserve(info->paramCount);
  // Parameters are named __arg1, __arg2 and so on, in the order of their records; register i later
  // holds parameter i.
  for (uint32_t i = 1; i <= info->paramCount; ++i)
    fn.parameters.push_back({makeIdentifier(String::format(u"__arg%u", i), NameRole::LocalName),
                             typeOperand(info->params[i - 1].type)});
  fn.defaults.clear();
  // Defaults beyond the parameter count are dropped.
  for (const auto& option : info->options)
    if (fn.defaults.size() < info->paramCount) fn.defaults.push_back(constantOperand(option.value, option.kind));
  fn.returnType = typeOperand(info->returnType);
  if (info->flags & MethodInfo::kNeedRest) fn.restName = u"rest";
  fn.body.reset();

  if (decompiled_.size() <= method) decompiled_.resize(abc_.methods.size());
  decompiled_[method] = true;
  const MethodBody* body = abc_.bodyOf(method);
  if (!body) return true;
  ++bodyCount_;
  std::unique_ptr<OperationSet> code = abc_.decodeCode(*body);
  MethodSite site(*this, abc_, *code);
  site.body = body;
  site.scriptIndex = script;
  site.classIndex = klass;
  site.instanceIndex = instance;
  site.methodIndex = static_cast<int32_t>(method);
  if (script >= 0 && static_cast<size_t>(script) < abc_.scripts.size()) site.script = abc_.scripts[script].get();
  if (klass >= 0) site.klass = abc_.classAt(static_cast<uint32_t>(klass));
  // Instance members use the instance record of their class.
  if (instance >= 0) site.instance = abc_.instanceAt(static_cast<uint32_t>(klass >= 0 ? klass : instance));

  for (uint32_t i = 0; i < body->exceptions.size(); ++i) {
    const ExceptionInfo& e = body->exceptions[i];
    // Handler offsets become instruction indexes. The stable sort keeps record order among
    // handlers that start at the same instruction.
    site.handlers.push_back(Handler{code->indexAt(e.target), code->indexAt(e.from), i});
  }
  std::stable_sort(site.handlers.begin(), site.handlers.end(),
                   [](const Handler& x, const Handler& y) { return x.start < y.start; });

  String reason;
  // Reasons are checked in this order: a decoding error, then nesting depth, then the method
  // appearing among its own enclosing methods.
  if (code->readErrorOffset() >= 0) {
    reason = String::format(u"its instruction at offset %d (opcode 0x%02X) could not be decoded",
                            code->readErrorOffset(), code->readErrorOpcode());
  } else if (active_.size() >= kMaxNesting) {
    reason = u"its function literals are nested too deeply";
  } else {
    for (uint32_t m : active_)
      if (m == method) reason = u"it holds itself as a function literal";
  }
  if (reason.empty()) {
    active_.push_back(method);
    const bool evaluated = evaluateBody(site, fn, std::move(receiver), info->paramCount, reason);
    active_.pop_back();
    if (evaluated) {
      Statement* last = fn.body->lastChild();
      // A trailing return with no value is dropped.
      if (last && last->is(StatementKind::Return) && !last->value()) fn.body->removeChild(last);
      if (cleanUp) runCleanupPasses(*fn.body, *body, *this);
      return true;
    }
  }
  keepListing(method, fn, *code, reason);
  return true;
}

bool Decompiler::evaluateBody(const MethodSite& shared, Function& fn, OperandPtr receiver, uint32_t paramCount,
                              String& reason) {
  const int32_t count = shared.code.size();
  // The budget is sized by the instruction count.
  Evaluation evaluation(Evaluation::budgetFor(count));
  // The local copy lets this body's evaluation pointer and root be set without touching the
  // caller's site.
  MethodSite site = shared;
  site.evaluation = &evaluation;
  fn.body = makeBlock();
  fn.body->begin = 0;
  fn.body->end = count;
  site.root = fn.body.get();

  Context context(site, fn.body.get(), 0, count);
  const MethodInfo& info = *abc_.methodAt(static_cast<uint32_t>(site.methodIndex));
  // Register 0 holds the receiver as its own variable.
  if (Register* r = context.reg(0); r && receiver) {
    r->setVariable(std::move(receiver));
    r->holdVariable();
  }
  // Registers 1 to paramCount hold the parameters, up to the tracked limit.
  for (uint32_t i = 1; i <= paramCount && i < Context::kMaxRegisters; ++i) {
    Register* r = context.reg(i);
    r->setVariable(fn.parameters[i - 1].name->clone());
    r->holdVariable();
  }
  // The register after the parameters holds rest when the method needs rest, otherwise arguments
  // when it needs arguments. For example, with 2 parameters this is register 3.
  if (Register* r = context.reg(paramCount + 1)) {
    if (info.flags & MethodInfo::kNeedRest)
      r->setValue(makeIdentifier(u"rest", NameRole::LocalName));
    else if (info.flags & MethodInfo::kNeedArguments)
      r->setValue(makeIdentifier(u"arguments", NameRole::LocalName));
  }
  if (evaluation.run(context)) return true;
  reason = evaluation.failure();
  return false;
}

void Decompiler::keepListing(uint32_t method, Function& fn, const OperationSet& code,
                             const String& reason) {
  ++fallbackCount_;
  String what = String::format(u"method %u", method);
  // The method's name is added in quotes when its string is not empty.
  if (const MethodInfo* info = abc_.methodAt(method); info && !abc_.stringAt(info->name).empty())
    what.appendFormat(u" \"%s\"", abc_.stringAt(info->name));
  fn.body = makeBlock();
  fn.body->appendChild(makeComment(String::format(u"%s could not be decompiled: %s. Its instructions:", what,
                                                  reason)));
  // Each line of the listing becomes its own comment statement after the explanation.
  for (String& line : listInstructions(abc_, code)) fn.body->appendChild(makeComment(std::move(line)));
  if (warn_)
    warn_(String::format(u"%s: %s could not be decompiled (%s); its instructions are kept as a comment",
                         where_, what, reason));
}

}  // namespace orvex::as3
