/*
 * Holds the product's details and settings, and shows messages captioned with the product name.
 * Every message goes through show, which uses messageOwner's box when one is set and the platform
 * box otherwise, and returns that box's result. The address getters read an override from the
 * settings under kAddressesKey. They fall back to a string resource when that value is absent or
 * empty.
 */
#include "host/app_info.h"

#include "platform/system_error.h"
#include "resources/string_ids.h"

namespace orvex {

// updateCheck_ is given *settings_, so settings_ must come before it in the class's member order,
// which decides initialization order.
AppInfo::AppInfo(const platform::ProductInfo& product, std::unique_ptr<platform::Settings> settings)
    : productName(product.name),
      productVersion(product.version),
      legalNotice(product.legalNotice),
      productId(product.id),
      registryKey(kRegistryKey),
      settings_(std::move(settings)),
      updateCheck_(*settings_) {}

// Stops the update check before any member is destroyed.
AppInfo::~AppInfo() { updateCheck_.stop(); }

int AppInfo::show(const String& text, uint32_t boxType) const {
  if (messageOwner) return messageOwner->messageBox(text.view(), productName.view(), boxType);
  return platform::showMessageBox(text.view(), productName.view(), boxType);
}

int AppInfo::showMessage(uint32_t stringId, uint32_t boxType) const { return show(String::load(stringId), boxType); }

int AppInfo::showFormattedMessage(uint32_t stringId, const FormatArg& argument, uint32_t boxType) const {
  String text;
  text.appendFormatArgs(String::load(stringId).view(), {argument});
  return show(text, boxType);
}

int AppInfo::showFormattedMessage(uint32_t stringId, std::initializer_list<FormatArg> arguments,
                                  uint32_t boxType) const {
  String text;
  text.appendFormatArgs(String::load(stringId).view(), arguments);
  return show(text, boxType);
}

int AppInfo::showSystemError(ErrorCode code) const {
  const std::u16string message = platform::systemErrorMessage(code);
  // An empty platform message falls back to the generic text, formatted with the code.
  if (!message.empty()) return show(String(message), platform::kBoxOk | platform::kIconError);
  return show(String::formatEntry(ids::kUnexpectedError, code), platform::kBoxOk | platform::kIconError);
}

String AppInfo::address(const char16_t* name, uint32_t stringId) const {
  if (auto value = settings_->readText(kAddressesKey, name); value && !value->empty()) return String(*value);
  return String::load(stringId);
}

String AppInfo::updateCheckAddress() const {
  String text;
  // The stored or loaded address is a format string, filled with the product id and version.
  text.appendFormat(address(u"Update Check", ids::kUpdateCheckUrl).view(), productId, productVersion);
  return text;
}

String AppInfo::homePageAddress() const { return address(u"Home Page", ids::kHomePageUrl); }

String AppInfo::supportAddress() const { return address(u"Support", ids::kSupportAddress); }

}  // namespace orvex
