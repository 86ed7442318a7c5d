// Process attach and detach of kvtspool: the resource service and the devmode-access library.
#include "core/devmode/ddm_access.h"
#include "core/trace/trace_log.h"
#include "core/util/driver_module_strings.h"
#include "core/util/resource_service.h"
#include "platform/win/win32.h"

// Answers TRUE for every reason and ignores what the set-up calls return, so none of them can make
// the load fail through this result.
extern "C" __attribute__((visibility("default"))) BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason,
                                                                      LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) {
    Logout_SetModuleFile(TraceLogFile::kSpool);
    driver_bindModuleStrings(instance);
    resource_startToUse(instance, nullptr);
    ddm_AccessInit(instance);
    // Thread attach and detach have no branch here, so the loader is told to stop sending them.
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    resource_finishToUse();
    ddm_AccessEnd();
    driver_unbindModuleStrings(instance);
  }
  return TRUE;
}
