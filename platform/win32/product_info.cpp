/*
 * Reads the product name, version, legal notice and numeric id from the version resource of the
 * module from moduleHandle(). If any step fails, readProductInfo() returns early with the fields
 * set so far. All strings come from the block of the first language and code page listed under
 * Translation.
 */
#include "platform/product_info.h"

#include <windows.h>

#include <cwchar>
#include <cstdlib>
#include <vector>

#include "platform/win32/module.h"

namespace orvex::platform {
namespace {

// The value of `key` in the version block selected by the first
// language and code page of "\VarFileInfo\Translation".
std::u16string versionString(std::vector<char>& data, WORD language, WORD codePage, const wchar_t* key) {
  wchar_t path[128];
  // Language 0x0409 with code page 0x04b0 gives "\StringFileInfo\040904b0\<key>".
  std::swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", language, codePage, key);
  void* value = nullptr;
  UINT length = 0;
  // A missing or empty value yields an empty string; trailing nulls counted in length are stripped
  // below.
  if (!VerQueryValueW(data.data(), path, &value, &length) || !value || length == 0) return {};
  std::u16string text(static_cast<const char16_t*>(value), length);
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

}  // namespace

ProductInfo readProductInfo() {
  ProductInfo info;
  wchar_t file[MAX_PATH];
  const DWORD n = GetModuleFileNameW(moduleHandle(), file, MAX_PATH);
  // n equal to MAX_PATH means the name was cut short.
  if (n == 0 || n >= MAX_PATH) return info;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  if (size == 0) return info;
  std::vector<char> data(size);
  if (!GetFileVersionInfoW(file, 0, size, data.data())) return info;
  struct Translation {
    WORD language;
    WORD codePage;
  };
  Translation* translations = nullptr;
  UINT length = 0;
  // length is in bytes; less than one entry means there is no language to use.
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof(Translation))
    return info;
  const WORD language = translations[0].language;
  const WORD codePage = translations[0].codePage;
  info.name = versionString(data, language, codePage, L"ProductName");
  info.version = versionString(data, language, codePage, L"ProductVersion");
  info.legalNotice = versionString(data, language, codePage, L"LegalCopyright");
  const std::u16string id = versionString(data, language, codePage, L"ProductID");
  // An empty or non-numeric ProductID gives 0; the cast relies on wchar_t being 16 bits on
  // Windows.
  info.id = static_cast<int32_t>(std::wcstol(reinterpret_cast<const wchar_t*>(id.c_str()), nullptr, 10));
  return info;
}

}  // namespace orvex::platform
