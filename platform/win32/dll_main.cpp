// The library entry of the host extension: on load it records its module
// handle (for resources) and registers the update check's window message.
#include <windows.h>

#include "platform/dialog_window.h"
#include "platform/win32/module.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    orvex::platform::setModuleHandle(instance);
    orvex::platform::updateCheckMessage();
  }
  return TRUE;
}
