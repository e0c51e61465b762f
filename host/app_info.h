// The extension's application object: product information, where the
// settings live, the owner and helpers of message boxes, and the update
// check. The host loads the extension once per process, so the entry points
// keep one of these for the process (appInfo()); the dialog and the tests
// take it by reference.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "base/format_arg.h"
#include "base/string.h"
#include "host/update_check.h"
#include "platform/dialog_window.h"
#include "platform/error_code.h"
#include "platform/product_info.h"
#include "platform/settings.h"

namespace orvex {

// Where the settings live below the current user's hive.
inline constexpr char16_t kRegistryKey[] = u"Software\\NorvaleSoft\\Tessaport";

// Settings that replace the addresses of the string table (used by tests to
// point the update check at a local server): key "Addresses", values
// "Update Check" (formatted like string 113, with the product id and
// version), "Home Page" and "Support".
inline constexpr char16_t kAddressesKey[] = u"Addresses";

class AppInfo {
 public:
  AppInfo(const platform::ProductInfo& product, std::unique_ptr<platform::Settings> settings);
  ~AppInfo();
  AppInfo(const AppInfo&) = delete;
  AppInfo& operator=(const AppInfo&) = delete;

  const String productName;     // the caption of every message box
  const String productVersion;
  const String legalNotice;
  const int32_t productId;
  const String registryKey;
  // The window that owns message boxes; set by the dialog while it shows.
  platform::DialogWindow* messageOwner = nullptr;

  // String-table entry `stringId` in a message box of `boxType`.
  int showMessage(uint32_t stringId, uint32_t boxType) const;
  // The same with `argument` put into the entry's "%s" or "%d".
  int showFormattedMessage(uint32_t stringId, const FormatArg& argument, uint32_t boxType) const;
  int showFormattedMessage(uint32_t stringId, std::initializer_list<FormatArg> arguments, uint32_t boxType) const;
  // The system's text of `code` with an error icon, or string 4004 with the
  // code in hexadecimal when the system has none.
  int showSystemError(ErrorCode code) const;

  platform::Settings& settings() { return *settings_; }
  UpdateCheck& updateCheck() { return updateCheck_; }

  // String 113 formatted with the product id and version (the update check
  // and the update page), string 111 and string 112, each unless a setting
  // replaces it.
  String updateCheckAddress() const;
  String homePageAddress() const;
  String supportAddress() const;

 private:
  int show(const String& text, uint32_t boxType) const;
  String address(const char16_t* name, uint32_t stringId) const;

  std::unique_ptr<platform::Settings> settings_;
  UpdateCheck updateCheck_;  // after settings_: stopped before they go
};

}  // namespace orvex
