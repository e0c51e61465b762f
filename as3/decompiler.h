// Turns the methods of one ABC block into code trees: the parameters and
// return type of each method from its signature, and its body by symbolic
// execution of its instructions (context.h, evaluation.h).
//
// A method whose body cannot be evaluated (instructions that cannot be
// decoded, a body that takes far more work than its size warrants) keeps a
// body that says so in a comment and lists its instructions one per line,
// and the decompiler reports a warning; nothing else of the block is lost.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/string.h"
#include "code/function.h"
#include "code/operand.h"
#include "code/statement.h"
#include "model/action_script.h"

namespace orvex::as3 {

class AbcFile;
class Context;
class TraitInfo;
class OperationSet;
struct MethodSite;

class Decompiler {
 public:
  using WarningSink = std::function<void(String)>;

  // `where` names the block in warnings (e.g. DoABC "frame1");
  // `warn` receives them and may be empty.
  Decompiler(const AbcFile& abc, String where, WarningSink warn);
  virtual ~Decompiler();
  Decompiler(const Decompiler&) = delete;
  Decompiler& operator=(const Decompiler&) = delete;

  const AbcFile& abc() const { return abc_; }

  // Whether evaluated bodies go through the clean-up passes
  // (cleanup_passes.h); off only to look at what the evaluation made.
  bool cleanUp = true;

  // The number the next temporary gets (__u1, __u2, ...).
  int32_t temporaryCounter = 1;
  OperandPtr newTemporary();

  // Fills `fn` from method `method`: parameters __arg1, __arg2, ... with
  // their types and defaults, the return type, the rest parameter, and the
  // evaluated body (none for a method without a body). `receiver` is what
  // register 0 holds ("this", the class, the global object, ...); script,
  // class and instance index the records the method belongs to (-1 when
  // none; instance 0 or more for instance members). False only when the
  // method index is beyond the pool.
  bool decompileMethod(uint32_t method, Function& fn, int32_t script, int32_t klass, int32_t instance,
                       OperandPtr receiver);

  // The operand that names a type in source, or null for the any type.
  OperandPtr typeOperand(uint32_t multiname) const;
  // A constant of a default value or slot value, by its kind.
  OperandPtr constantOperand(uint32_t index, uint8_t kind) const;
  // The name of slot `slotId` of a scope object (the activation, a catch
  // scope, "this", the global object, the class), or null.
  OperandPtr resolveSlot(const Operand& object, uint32_t slotId, const MethodSite& site) const;

  // One source file per script of the block, in script order: its first
  // public definition inside its package (the file's class name), the
  // script's other definitions after the package, then what remains of
  // the script initialiser. Members whose bodies cannot be decompiled keep
  // their listing; no definition is dropped.
  std::vector<std::unique_ptr<ActionScript>> decompileScripts();

  // Method bodies decompiled so far, and of them those that kept a listing
  // instead of an evaluated body.
  int32_t bodyCount() const { return bodyCount_; }
  int32_t fallbackCount() const { return fallbackCount_; }
  // Whether method `method` has been decompiled (as a member, a function
  // literal or on its own).
  bool decompiled(uint32_t method) const { return method < decompiled_.size() && decompiled_[method]; }

 private:
  // Evaluates the body into fn.body; false with the reason when it cannot.
  bool evaluateBody(const MethodSite& site, Function& fn, OperandPtr receiver, uint32_t paramCount, String& reason);
  // Replaces fn.body by the comment and the listing, and warns.
  void keepListing(uint32_t method, Function& fn, const OperationSet& code,
                   const String& reason);

  std::unique_ptr<ActionScript> decompileScript(uint32_t index);
  // Declares the traits of script `index` below `root`: the first public
  // one inside the package it returns, the others after it. Sets the
  // package's name and the file's.
  Statement* declareScriptTraits(uint32_t index, Statement& root, String& packageName, String& fileName);
  // A declaration for a trait; klass -1 for a script trait, instance -1
  // for a static trait and 0 for an instance trait.
  StatementPtr declareTrait(const TraitInfo& trait, int32_t script, int32_t klass, int32_t instance);
  StatementPtr declareClass(uint32_t index, int32_t script);
  // A fresh method with its own temporaries.
  std::unique_ptr<Function> member(uint32_t method, int32_t script, int32_t klass, int32_t instance,
                                   OperandPtr receiver);
  String className(uint32_t index) const;

  const AbcFile& abc_;
  String where_;
  WarningSink warn_;
  int32_t bodyCount_ = 0;
  int32_t fallbackCount_ = 0;
  std::vector<bool> decompiled_;
  // Methods being decompiled, innermost last: a function literal nested in
  // itself, or nested too deeply, is not followed.
  std::vector<uint32_t> active_;
};

// The instructions of a body as text, one line per instruction: offset,
// mnemonic, operands (names and strings spelled out). Ends with a line for
// an instruction that could not be decoded.
std::vector<String> listInstructions(const AbcFile& abc, const OperationSet& code);

}  // namespace orvex::as3
