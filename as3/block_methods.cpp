#include "as3/block_methods.h"

#include <vector>

#include "as3/abc_file.h"
#include "as3/context.h"
#include "code/pseudo_calls.h"
#include "code/source_printer.h"
#include "code/statement.h"

namespace orvex::as3 {

namespace {

class BlockWalk {
 public:
  BlockWalk(const AbcFile& abc, Decompiler& decompiler, const MethodObserver& observe)
      : abc_(abc), decompiler_(decompiler), observe_(observe) {}

  void run() {
    for (size_t s = 0; s < abc_.scripts.size(); ++s) {
      const auto script = static_cast<int32_t>(s);
      // Traits go first with class and instance -1. A class trait brings in its whole class under
      // this script index, so the class loop below skips that class.
      for (const auto& trait : abc_.scripts[s]->traits) declare(*trait, script, -1, -1);
      // A script initialiser goes on from the temporaries before it.
      method(abc_.scripts[s]->init, script, -1, -1, scopeObject(pseudo::kGlobal), false);
    }
    // Classes that no script trait declared are walked here with script -1.
    for (size_t c = 0; c < abc_.classes.size(); ++c)
      if (!classDone(c)) declareClass(static_cast<uint32_t>(c), -1);
    // Leftover bodies, such as function literals the evaluation never reached, run on "this" with
    // no records, and their temporaries restart at 1.
    for (const auto& body : abc_.methodBodies)
      if (!done(body->method)) method(body->method, -1, -1, -1, makeIdentifier(u"this", NameRole::BuiltinName), true);
  }

 private:
  static OperandPtr scopeObject(const char16_t* name) {
    OperandPtr object = makeIdentifier(name, NameRole::BuiltinName);
    // The mark makes buildMultiname drop this object, so names looked up on it print unqualified.
    object->mark |= kScopeMark;
    return object;
  }

  bool done(uint32_t index) const { return decompiler_.decompiled(index); }
  bool classDone(size_t index) const { return index < classDone_.size() && classDone_[index]; }

  void method(uint32_t index, int32_t script, int32_t klass, int32_t instance, OperandPtr receiver, bool fresh) {
    if (done(index)) return;
    if (fresh) decompiler_.temporaryCounter = 1;
    Function fn;
    decompiler_.decompileMethod(index, fn, script, klass, instance, std::move(receiver));
    if (observe_) observe_(index, fn);
  }

  void declare(const TraitInfo& trait, int32_t script, int32_t klass, int32_t instance) {
    // Static means declared from the class traits: klass is set and instance is -1. Instance
    // traits pass 0. For example, a method trait of class 3's class traits gets the class name as
    // its receiver instead of "this".
    const bool isStatic = klass != -1 && instance == -1;
    switch (trait.type()) {
      case kTraitMethod:
      case kTraitGetter:
      case kTraitSetter:
        method(trait.index, script, klass, instance,
               isStatic ? makeIdentifier(className(static_cast<uint32_t>(klass)), NameRole::TypeName)
                        : makeIdentifier(u"this", NameRole::BuiltinName),
               true);
        break;
      // Functions run with the activation object as their receiver.
      case kTraitFunction: method(trait.index, script, klass, instance, scopeObject(pseudo::kActivation), true); break;
      case kTraitClass: declareClass(trait.index, script); break;
      default: break;
    }
  }

  void declareClass(uint32_t index, int32_t script) {
    const InstanceInfo* instance = abc_.instanceAt(index);
    const ClassInfo* info = abc_.classAt(index);
    if (!instance || !info || classDone(index)) return;
    // The flags are sized to the class count the first time an index does not fit.
    if (classDone_.size() <= index) classDone_.resize(abc_.classes.size());
    // The class is flagged before its members are walked, so a class trait that leads back to it
    // returns at once.
    classDone_[index] = true;
    const auto klass = static_cast<int32_t>(index);
    // The order is: instance initialiser, static traits, instance traits, and then the class
    // initialiser, whose receiver is the class name.
    method(instance->iinit, script, klass, klass, makeIdentifier(u"this", NameRole::BuiltinName), true);
    for (const auto& trait : info->traits) declare(*trait, script, klass, -1);
    for (const auto& trait : instance->traits) declare(*trait, script, klass, 0);
    method(info->cinit, script, klass, -1, makeIdentifier(className(index), NameRole::TypeName), true);
  }

  String className(uint32_t index) const {
    const InstanceInfo* instance = abc_.instanceAt(index);
    // Without an instance record the name is "*".
    return instance ? abc_.nameOf(instance->name) : String(u"*");
  }

  const AbcFile& abc_;
  Decompiler& decompiler_;
  const MethodObserver& observe_;
  std::vector<bool> classDone_;
};

}  // namespace

BlockMethods decompileBlockMethods(const AbcFile& abc, String where, Decompiler::WarningSink warn,
                                   const MethodObserver& observe) {
  Decompiler decompiler(abc, std::move(where), std::move(warn));
  BlockWalk walk(abc, decompiler, observe);
  walk.run();
  return BlockMethods{decompiler.bodyCount(), decompiler.fallbackCount()};
}

String printMethodBody(const AbcFile& abc, uint32_t method, Decompiler::WarningSink warn, bool cleanUp) {
  Decompiler decompiler(abc, u"ABC block", std::move(warn));
  decompiler.cleanUp = cleanUp;
  Function fn;
  if (!decompiler.decompileMethod(method, fn, -1, -1, -1, makeIdentifier(u"this", NameRole::BuiltinName)) ||
      !fn.body)
    return String();
  return printSource(*fn.body);
}

}  // namespace orvex::as3
