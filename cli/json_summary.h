// The --json summary of a batch: one object with a result per input.
#pragma once

#include <string>
#include <vector>

#include "cli/batch.h"

namespace orvex::cli {

// {"converted": n, "failed": m, "results": [{"input", "status", "errorCode",
// "error", "output", "seconds"}, ...]} with "status" one of "converted",
// "failed" or "cancelled", "errorCode" the code as a number (0 on success).
std::string jsonSummary(const std::vector<BatchResult>& results);

// A JSON string literal; invalid UTF-8 becomes U+FFFD.
std::string jsonString(const std::string& utf8);

}  // namespace orvex::cli
