// Error codes carried by streams, the reader, the converter and the writers.
// 0 is success; a nonzero value is either a system error code of the
// platform (errno here, GetLastError() on Windows) or one of the importer's
// own codes below, whose low 16 bits are their string-table numbers.
#pragma once

#include <cstdint>

namespace orvex {

using ErrorCode = uint32_t;

inline constexpr ErrorCode kNoError = 0;
inline constexpr ErrorCode kErrorReadData = 0xE0000FA5;    // "Failed to read data."
inline constexpr ErrorCode kErrorBadFormat = 0xE0000FA6;   // "Bad swf file format."
inline constexpr ErrorCode kErrorOutOfLimit = 0xE0000FA7;  // "Read out of limit."
inline constexpr ErrorCode kErrorCancelled = 0xE0000FA8;   // the import was cancelled

// True for the importer's own codes (as opposed to system error codes).
constexpr bool isOwnErrorCode(ErrorCode code) {
  return code >= kErrorReadData && code <= kErrorCancelled;
}

}  // namespace orvex
