// System error codes and their messages.
#pragma once

#include <string>

#include "platform/error_code.h"

namespace orvex::platform {

// The calling thread's last system error (errno / GetLastError()).
ErrorCode lastSystemError();

// The system's message for `code`, without a trailing newline or full stop
// handling; empty when the system has no message for it.
std::u16string systemErrorMessage(ErrorCode code);

// Codes that mean "the file or folder does not exist" / "already exists",
// so portable code can test for them.
extern const ErrorCode kSystemFileNotFound;
extern const ErrorCode kSystemAlreadyExists;
// "Not enough memory", for an allocation that failed.
extern const ErrorCode kSystemOutOfMemory;
// A write that failed without a code of its own.
extern const ErrorCode kSystemWriteFault;

}  // namespace orvex::platform
