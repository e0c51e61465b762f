// Opening an address in the user's browser, without a shell: the address
// is handed over as one argument and never interpreted as a command.
#pragma once

#include <string_view>

namespace orvex::platform {

// False when no browser could be started.
bool openUrlInBrowser(std::u16string_view url);

}  // namespace orvex::platform
