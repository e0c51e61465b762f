// The ABC block of one DoABC tag, as the import keeps it: the tag's flags
// and name, and the block read into an AbcFile.
#pragma once

#include <cstdint>

#include "as3/abc_file.h"
#include "base/string.h"

namespace orvex::as3 {

struct AbcBlock {
  // DoABC flags: 1 = lazy initialisation (the scripts run when first used).
  uint32_t flags = 0;
  String name;
  AbcFile file;
};

}  // namespace orvex::as3
