#include "swf/frame_script.h"

#include "code/statement.h"

namespace orvex {

// The code tree's block statement does not hold statements yet: no script
// has any, and joining moves nothing. Both become walks over the root's
// children once blocks have them.

bool hasStatements(const ActionScript&) { return false; }

void appendStatements(ActionScript&, std::unique_ptr<ActionScript>) {}

}  // namespace orvex
