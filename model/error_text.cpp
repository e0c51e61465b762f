/*
 * Maps an error code to the text a front end shows.
 */
#include "model/error_text.h"

#include "platform/system_error.h"
#include "resources/string_ids.h"

namespace orvex {

String errorText(ErrorCode code) {
  if (code == kNoError) return {};
  if (code == kErrorCancelled) return String(u"Cancelled.");
  // The string id is the code's low 16 bits.
  if (isOwnErrorCode(code)) return String::load(code & 0xFFFF);
  String text(platform::systemErrorMessage(code));
  // A code the system has no message for gets the unexpected-error text instead.
  if (text.empty()) text = String::formatEntry(ids::kUnexpectedError, code);
  return text;
}

}  // namespace orvex
