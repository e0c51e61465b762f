// Joining the scripts of one frame: a frame's DoAction tags print as one
// script, and a script without statements waits for the next frame.
#pragma once

#include <memory>

#include "model/action_script.h"

namespace orvex {

// Whether `script` holds at least one statement.
bool hasStatements(const ActionScript& script);
// Appends the statements of `from` to those of `into`; `from` is consumed.
void appendStatements(ActionScript& into, std::unique_ptr<ActionScript> from);

}  // namespace orvex
