#include "platform/url_opener.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace orvex::platform {

// Hands the URL to the shell's default handler, maximized.
bool openUrlInBrowser(std::u16string_view url) {
  const std::wstring address(url.begin(), url.end());
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED));
  // Values above 32 mean success; smaller ones are error codes.
  return result > 32;
}

}  // namespace orvex::platform
