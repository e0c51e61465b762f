// The last step of decompiling a block: the namespaces that the method
// evaluation left as "%ns"(index) and "%nss"(set) become access keywords,
// namespace names and imports, and names from the block that cannot be
// written in source get a spelling that parses.
#pragma once

#include <memory>
#include <vector>

#include "model/action_script.h"

namespace orvex::as3 {

class AbcFile;

// URIs the virtual machine defines.
inline constexpr std::u16string_view kBuiltinNamespaceUri = u"http://adobe.com/AS3/2006/builtin";
inline constexpr std::u16string_view kProxyNamespaceUri = u"http://www.adobe.com/2006/actionscript/flash/proxy";

void resolveNamespaces(const AbcFile& abc, std::vector<std::unique_ptr<ActionScript>>& files);

}  // namespace orvex::as3
