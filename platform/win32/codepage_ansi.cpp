/*
 * Converts bytes in the system's active ANSI code page to UTF-16. One MultiByteToWideChar call
 * sizes the result and a second fills it; empty or unconvertible input gives an empty string.
 */
#include "platform/codepage.h"

#include <windows.h>

namespace orvex::platform {

std::u16string ansiToUtf16(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return {};
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                      reinterpret_cast<wchar_t*>(out.data()), n);
  return out;
}

}  // namespace orvex::platform
