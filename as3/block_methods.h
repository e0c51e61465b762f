// Decompiles every method of an ABC block once, each with the receiver and
// the class or script records it is declared with: a script's initialiser
// on the global object, methods of classes on "this" or on their class,
// functions on the activation. Methods that no trait declares (function
// literals the evaluation did not reach, stray bodies) follow on "this".
// The code trees are dropped; what counts is that every body was
// evaluated, and that those that could not be kept their listing and
// warned.
#pragma once

#include <cstdint>
#include <functional>

#include "as3/decompiler.h"

namespace orvex::as3 {

struct BlockMethods {
  int32_t methods = 0;    // bodies decompiled
  int32_t fallbacks = 0;  // of them, bodies kept as a listing
};

// Called with every method decompiled at the top level (function literals
// come inside the methods that hold them).
using MethodObserver = std::function<void(uint32_t method, const Function& function)>;

BlockMethods decompileBlockMethods(const AbcFile& abc, String where, Decompiler::WarningSink warn,
                                   const MethodObserver& observe = {});

// Decompiles one method on its own (receiver "this", no class or script)
// and prints its body, as the evaluation made it or, with `cleanUp`, after
// the clean-up passes. The entry the tests and tools use.
String printMethodBody(const AbcFile& abc, uint32_t method, Decompiler::WarningSink warn = {}, bool cleanUp = false);

}  // namespace orvex::as3
