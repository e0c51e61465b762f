// Texts of error codes, for front ends that show them.
#pragma once

#include "base/string.h"
#include "platform/error_code.h"

namespace orvex {

// The importer's own codes give their string-table text ("Bad swf file
// format." ...), cancellation gives "Cancelled.", a system code gives the
// system's message, and anything else the "unexpected error" text with the
// code in hexadecimal.
String errorText(ErrorCode code);

}  // namespace orvex
