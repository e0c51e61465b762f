// The entries of the ActionScript 2 decompiler for the tags of a movie,
// one per kind of script: a frame script (DoAction), the init clip of a
// symbol (DoInitAction), and the handlers of a placed clip or of a button.
// Each decompiles its bytes (script_decompiler.h) and then does what its
// kind of script needs: the class plumbing that has no syntax outside a
// class is kept as comments in all of them (class_plumbing.h); an init
// clip also binds its symbol to a registered class and builds the classes
// of a "__Packages" symbol (init_clip.h, class_builder.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "as2/script_decompiler.h"
#include "base/string.h"
#include "code/statement.h"
#include "model/action_script.h"

namespace orvex {
class MovieClip;
}

namespace orvex::as2 {

// A frame script, into new children of `root`.
DecompileResult decompileFrameScript(std::span<const uint8_t> actions, uint8_t swfVersion, Statement& root);

// Where the handlers of a clip or button are kept.
enum class HandlerList : uint8_t {
  ClipActions,       // CLIPACTIONS of PlaceObject2/3, from the reserved u16 on
  ButtonConditions,  // BUTTONCONDACTIONs of DefineButton2, from the first record's size on
  ButtonActions,     // the one action list of DefineButton, run on release
};

// The handlers in `data`, as EventHandler statements appended to `root`
// (the action list of DefineButton as plain statements).
DecompileResult decompileHandlers(HandlerList list, std::span<const uint8_t> data, uint8_t swfVersion,
                                  Statement& root);

// The init clip of `clip` (null when the character is no movie clip):
// returns the InitClip statement to keep as the script of the symbol's
// first frame, null when nothing is left of it. A registered class of the
// symbol's linkage becomes its class name; the classes of a "__Packages"
// symbol are added to `classFiles`. What went wrong goes to `warn`.
StatementPtr decompileInitClip(std::span<const uint8_t> actions, uint8_t swfVersion, MovieClip* clip,
                               std::vector<std::unique_ptr<ActionScript>>& classFiles,
                               const std::function<void(const String&)>& warn);

}  // namespace orvex::as2
