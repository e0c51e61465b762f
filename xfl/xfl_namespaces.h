// The namespaces of the XFL documents ("DOMDocument", "DOMSymbolItem").
#pragma once

#include <string_view>

namespace orvex {

inline constexpr std::u16string_view kXflNamespace = u"http://ns.adobe.com/xfl/2008/";
inline constexpr std::u16string_view kSchemaInstanceNamespace = u"http://www.w3.org/2001/XMLSchema-instance";

}  // namespace orvex
