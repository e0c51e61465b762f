/*
 * Fills the product info from the build's version macros: the texts are converted from UTF-8, and
 * the id is parsed as a decimal integer, which gives 0 when it is not a number.
 */
#include "platform/product_info.h"

#include <cstdlib>

#include "platform/codepage.h"
#include "resources/version_info.h"

namespace orvex::platform {

ProductInfo readProductInfo() {
  ProductInfo info;
  info.name = utf8ToUtf16(TESSAPORT_PRODUCT_NAME);
  info.version = utf8ToUtf16(TESSAPORT_PRODUCT_VERSION);
  info.legalNotice = utf8ToUtf16(TESSAPORT_LEGAL_COPYRIGHT);
  info.id = std::atoi(TESSAPORT_PRODUCT_ID);
  return info;
}

}  // namespace orvex::platform
