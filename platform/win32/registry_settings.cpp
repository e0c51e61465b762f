// Settings as values under HKEY_CURRENT_USER\<root key>\<key>.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/settings.h"

namespace orvex::platform {
namespace {

// Copies each UTF-16 unit into a wchar_t, which is 16 bits on Windows, so the text passes through
// unchanged.
std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// Every call opens the key, creating it if needed, and closes it again; no handle is kept between
// calls.
class RegistrySettings final : public Settings {
 public:
  explicit RegistrySettings(std::u16string_view rootKey) : root_(wide(rootKey)) {}

  // nullopt when the key cannot be opened, the value is missing or not a string type, or the
  // second query fails. Reading creates the key as a side effect.
  std::optional<std::u16string> readText(std::u16string_view key, std::u16string_view name) override {
    HKEY handle = open(key);
    if (!handle) return std::nullopt;
    const std::wstring valueName = wide(name);
    DWORD type = 0;
    DWORD size = 0;
    std::optional<std::u16string> result;
    // The first query passes no buffer and only learns the type and the size in bytes.
    if (RegQueryValueExW(handle, valueName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
      // One extra zeroed wchar_t keeps the text terminated even if the stored value is not. A size
      // of 10 bytes gives 6 wchar_t, of which 10 bytes are offered.
      std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
      DWORD got = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
      if (RegQueryValueExW(handle, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                           &got) == ERROR_SUCCESS) {
        // got is in bytes; REG_EXPAND_SZ text comes back unexpanded.
        std::u16string text(reinterpret_cast<const char16_t*>(buffer.data()), got / sizeof(wchar_t));
        while (!text.empty() && text.back() == u'\0') text.pop_back();
        result = std::move(text);
      }
    }
    RegCloseKey(handle);
    return result;
  }

  bool writeText(std::u16string_view key, std::u16string_view name, std::u16string_view value) override {
    const std::wstring text = wide(value);
    // The size counts the terminating null, so "ab" is stored as 6 bytes.
    return write(key, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }

  std::optional<int64_t> readTime(std::u16string_view key, std::u16string_view name) override {
    HKEY handle = open(key);
    if (!handle) return std::nullopt;
    int64_t seconds = 0;
    DWORD type = 0;
    DWORD size = sizeof seconds;
    // The time is 8 raw bytes in REG_BINARY; any other type or size gives nullopt.
    const bool ok = RegQueryValueExW(handle, wide(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&seconds),
                                     &size) == ERROR_SUCCESS &&
                    type == REG_BINARY && size == sizeof seconds;
    RegCloseKey(handle);
    if (!ok) return std::nullopt;
    return seconds;
  }

  bool writeTime(std::u16string_view key, std::u16string_view name, int64_t seconds) override {
    // Stored in the machine's byte order, the same layout readTime expects.
    return write(key, name, REG_BINARY, &seconds, sizeof seconds);
  }

 private:
  // The key with read, create-subkey and set-value access, created when
  // missing; null when that fails.
  HKEY open(std::u16string_view key) const {
    // A root of "Software\R" and key "K" give HKEY_CURRENT_USER\Software\R\K.
    const std::wstring path = root_ + L"\\" + wide(key);
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
      return nullptr;
    return handle;
  }

  // The shared path of both writers: false if the key cannot be opened or the value cannot be set.
  bool write(std::u16string_view key, std::u16string_view name, DWORD type, const void* data, DWORD size) {
    HKEY handle = open(key);
    if (!handle) return false;
    const bool ok = RegSetValueExW(handle, wide(name).c_str(), 0, type, static_cast<const BYTE*>(data), size) ==
                    ERROR_SUCCESS;
    RegCloseKey(handle);
    return ok;
  }

  const std::wstring root_;
};

}  // namespace

// Construction touches no registry key; each key is created on first access.
std::unique_ptr<Settings> openUserSettings(std::u16string_view rootKey) {
  return std::make_unique<RegistrySettings>(rootKey);
}

}  // namespace orvex::platform
