#include "platform/win32/module.h"

#include <atomic>

#include "platform/dialog_window.h"

namespace orvex::platform {
namespace {

// Set once when the library is loaded, read afterwards.
std::atomic<HMODULE> gModule{nullptr};

}  // namespace

HMODULE moduleHandle() {
  const HMODULE module = gModule.load();
  return module ? module : GetModuleHandleW(nullptr);
}

void setModuleHandle(HMODULE module) { gModule.store(module); }

uint32_t updateCheckMessage() {
  // The same number in every module of the session that registers the name.
  static const UINT message = RegisterWindowMessageW(L"{3D3765C2-5CF0-4365-86ED-8A7931286CCE}");
  return message != 0 ? message : WM_APP + 1;
}

}  // namespace orvex::platform
