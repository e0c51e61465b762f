// The user's settings: on Windows values under the current user's registry
// key, elsewhere a small file under the user's configuration folder
// ($XDG_CONFIG_HOME/tessaport/settings, or ~/.config/...), which holds the
// same keys and values. Safe to use from several threads.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::platform {

class Settings {
 public:
  virtual ~Settings() = default;
  // A text value (REG_SZ or REG_EXPAND_SZ); nothing when it is missing.
  virtual std::optional<std::u16string> readText(std::u16string_view key, std::u16string_view name) = 0;
  virtual bool writeText(std::u16string_view key, std::u16string_view name, std::u16string_view value) = 0;
  // A 64-bit time in seconds, stored as 8 bytes (REG_BINARY).
  virtual std::optional<int64_t> readTime(std::u16string_view key, std::u16string_view name) = 0;
  virtual bool writeTime(std::u16string_view key, std::u16string_view name, int64_t seconds) = 0;
};

// The settings below `rootKey` ("Software\Maker\Product"); `key` arguments
// name a subkey of it ("Recently").
std::unique_ptr<Settings> openUserSettings(std::u16string_view rootKey);

}  // namespace orvex::platform
