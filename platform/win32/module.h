// The module (DLL) whose resources the dialogs, strings and version
// information come from.
#pragma once

#include <windows.h>

namespace orvex::platform {

// Recorded by the library entry on process attach; the executable's own
// module when nothing was recorded (a program that links the code).
HMODULE moduleHandle();
void setModuleHandle(HMODULE module);

}  // namespace orvex::platform
