// The product information of the module: on Windows read from the
// library's own version resource, elsewhere the same values compiled in.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::platform {

struct ProductInfo {
  std::u16string name;         // "ProductName"
  std::u16string version;      // "ProductVersion"
  std::u16string legalNotice;  // "LegalCopyright"
  int32_t id = 0;              // "ProductID"
};

ProductInfo readProductInfo();

}  // namespace orvex::platform
