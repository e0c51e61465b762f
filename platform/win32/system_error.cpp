/*
 * Maps the platform's error constants onto ErrorCode and turns a system code into its message
 * text.
 */
#include "platform/system_error.h"

#include <windows.h>

namespace orvex::platform {

const ErrorCode kSystemFileNotFound = ERROR_FILE_NOT_FOUND;
const ErrorCode kSystemAlreadyExists = ERROR_ALREADY_EXISTS;
const ErrorCode kSystemOutOfMemory = ERROR_NOT_ENOUGH_MEMORY;
const ErrorCode kSystemWriteFault = ERROR_WRITE_FAULT;

ErrorCode lastSystemError() { return GetLastError(); }

std::u16string systemErrorMessage(ErrorCode code) {
  wchar_t* text = nullptr;
  // The system allocates the buffer, freed with LocalFree below; IGNORE_INSERTS leaves %1-style
  // placeholders as they are. An unknown code gives n == 0 and an empty string.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string out;
  if (n > 0 && text) {
    out.assign(reinterpret_cast<const char16_t*>(text), n);
    while (!out.empty() && (out.back() == u'\r' || out.back() == u'\n' || out.back() == u' ')) out.pop_back();
  }
  if (text) LocalFree(text);
  return out;
}

}  // namespace orvex::platform
