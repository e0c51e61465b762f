/*
 * Maps the portable system error names to errno values and turns an errno code into a UTF-16
 * message from the C library.
 */
#include "platform/system_error.h"

#include <cerrno>
#include <cstring>

#include "platform/codepage.h"

namespace orvex::platform {

const ErrorCode kSystemFileNotFound = ENOENT;
const ErrorCode kSystemAlreadyExists = EEXIST;
const ErrorCode kSystemOutOfMemory = ENOMEM;
const ErrorCode kSystemWriteFault = EIO;

ErrorCode lastSystemError() { return static_cast<ErrorCode>(errno); }

std::u16string systemErrorMessage(ErrorCode code) {
  // Success and codes above 0xFFFF, such as the importer's own 0xE0000FA5 range, have no system
  // text.
  if (code == 0 || code > 0xFFFF) return {};
  char buffer[256];
  // GNU strerror_r may return a static string instead of filling buffer.
  const char* text = strerror_r(static_cast<int>(code), buffer, sizeof buffer);
  // The C library's generic text for an unknown code is treated as no message.
  if (!text || std::strncmp(text, "Unknown error", 13) == 0) return {};
  return utf8ToUtf16(text);
}

}  // namespace orvex::platform
