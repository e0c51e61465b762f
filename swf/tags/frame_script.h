// Frame scripts: the DoAction tag, decompiled into the script of the frame
// being built; a frame's DoAction tags print as one script, and a script
// without statements waits for the next frame.
#pragma once

#include <memory>

#include "base/string.h"
#include "model/action_script.h"

namespace orvex {

class SwfConverter;
class SwfPlayList;

// Where the frame being built lies, for warnings: "frame 3 of Scene 1" or
// "frame 2 of symbol "Symbol 00004"".
String framePlace(const SwfConverter& converter, const SwfPlayList& playList);

}  // namespace orvex
