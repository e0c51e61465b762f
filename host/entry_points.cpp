// The extension's outer skin: the two exported functions through which the
// host starts and stops it, and the script function "ImportSWF".
//
// The host loads the extension once per process and calls everything here
// on its UI thread, so the host table and the application object are kept
// per process: the only process-wide state of the extension. The importer
// itself keeps none.
#include <exception>

#include "host/app_info.h"
#include "host/host_table.h"
#include "host/main_dialog.h"
#include "host/script_interface.h"
#include "platform/product_info.h"
#include "platform/settings.h"

#if defined(_WIN32)
#define TESSAPORT_EXPORT extern "C" __declspec(dllexport)
#else
#define TESSAPORT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace orvex::host {
namespace {

HostTable gHostTable;
// Created on first use and deleted by MM_Terminate only: nothing of it runs
// when the library is unloaded (a thread must not be waited for then).
AppInfo* gAppInfo = nullptr;

AppInfo& appInfo() {
  if (!gAppInfo) gAppInfo = new AppInfo(platform::readProductInfo(), platform::openUserSettings(kRegistryKey));
  return *gAppInfo;
}

// "ImportSWF"(anything): shows the import dialog; the result is "" or the
// file URI of the written project.
ScriptBool importSwf(ScriptContext context, ScriptObject, unsigned argc, ScriptValue* argv, ScriptValue* result) {
  if (argc != 1 || !argv) return 0;
  try {
    if (!gHostTable.valueHasText(context, argv[0])) return 0;
    gHostTable.setResult(context, u"", result);
    MainDialog dialog(appInfo());
    if (dialog.run() == platform::kResultOk) gHostTable.setResult(context, fileUri(dialog.resultPath()).view(), result);
    return 1;
  } catch (const std::exception&) {
    return 0;  // nothing may unwind into the host
  }
}

}  // namespace
}  // namespace orvex::host

TESSAPORT_EXPORT int MM_InitWrapper(void* table, unsigned int sizeInBytes) {
  using namespace orvex::host;
  gHostTable.copyFrom(table, sizeInBytes);
  try {
    appInfo();
  } catch (const std::exception&) {
    return 0;
  }
  return gHostTable.registerFunction(u"ImportSWF", importSwf);
}

TESSAPORT_EXPORT int MM_Terminate(void) {
  using namespace orvex::host;
  if (!gAppInfo) return 0;
  delete gAppInfo;  // stops the update check first
  gAppInfo = nullptr;
  return 1;
}
