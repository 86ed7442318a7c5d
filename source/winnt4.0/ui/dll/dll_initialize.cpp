// The module entry of the printer-interface modules (linked as the file's entry point).
#include "core/devmode/ddm_access.h"
#include "core/fontsub/sys_tt_list.h"
#include "core/trace/trace_log.h"
#include "core/util/driver_module_strings.h"
#include "core/util/resource_service.h"
#include "framework/ui_variant.h"
#include "docevent/doc_event_data.h"
#include "platform/win/win32.h"
#if KVT_FAX_UI
#include "docevent/fax_steps.h"
#include "sheet/fax_send_sheet.h"
#endif

#include <memory>
#include <new>

namespace {

void ProcessAttach(HINSTANCE module) {
  Logout_SetModuleFile(kUiTraceFile);
  docevent_SetOwnModule(module);
#if KVT_FAX_UI
  docevent_SetFaxSendSheet(&FaxSendDlg);
#endif
  driver_bindModuleStrings(module);
  // The driver directory is recorded first: the trace configuration is read from there.
  resource_startToUse(module, nullptr);
  Logout_OpenFile();
  Logout_InDDIFunctionTraceLog(u"DllInitialize_ATTACH");
  ddm_AccessInit(module);
  // The renderer leaves out device fonts that the system has as TrueType; its result does not matter.
  std::unique_ptr<UiFontInfo> work(new (std::nothrow) UiFontInfo);
  if (work != nullptr) SetSystemTrueTypeFontList(work.get());
  Logout_OutDDIFunctionTraceLog(u"DllInitialize_ATTACH");
}

void ProcessDetach(HINSTANCE module) {
  Logout_InDDIFunctionTraceLog(u"DllInitialize_DETACH");
  resource_finishToUse();
  ddm_AccessEnd();
  Logout_OutDDIFunctionTraceLog(u"DllInitialize_DETACH");
  Logout_CloseFile();
  driver_unbindModuleStrings(module);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) BOOL WINAPI DllInitialize(HINSTANCE module, DWORD reason,
                                                                            LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) ProcessAttach(module);
  if (reason == DLL_PROCESS_DETACH) ProcessDetach(module);
  return TRUE;
}
