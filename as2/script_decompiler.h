// The entry point of the ActionScript 2 decompiler: the bytes of one
// action list (a DoAction or DoInitAction body, a clip-event or button
// condition record) in, statements out.
#pragma once

#include <cstdint>
#include <span>

#include "base/string.h"
#include "code/statement.h"

namespace orvex::as2 {

struct DecompileResult {
  // False when part of the actions could not be read or evaluated; the
  // statements then end with a comment that says where decompiling stopped
  // and lists the rest of the actions.
  bool complete = true;
  // What went wrong and where, for the import's warning: "decompiling
  // stopped at offset 0x001A (CallFunction): the count of CallFunction is
  // not a constant".
  String problem;
};

// Decompiles `actions` into new children of `root`. `swfVersion` decides
// how strings are decoded. Never fails as a whole: what could be
// decompiled is kept, and the rest of the byte code is listed in comments.
DecompileResult decompileActions(std::span<const uint8_t> actions, uint8_t swfVersion, Statement& root);

}  // namespace orvex::as2
