// DrvDeviceCapabilities: the answers of the capability table over the printer's environment.
#include "core/devcaps/devcaps.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_merge.h"
#include "core/fields/make_environment.h"
#include "core/handle/cddd_handle.h"
#include "core/store/printer_data_access.h"
#include "core/trace/trace_log.h"
#include "exports/ui_exports.h"
#include "platform/win/win32.h"

#include <vector>

namespace {

constexpr WORD kCheckCapabilities = 0x10;

// Collects what can be loaded for the printer, records it as bits in available, and lets
// DeviceCapabilitiesCom answer from that. A failed load does not end the call; it only leaves bits
// unset.
LONG DeviceCapabilities(HANDLE printer, WORD capability, void* output, DEVMODEW* devmode) {
  CdddHandle* ddd = cddd_Open(printer);
  DWORD available = ddd != nullptr ? kCapHasDdd : 0;
  std::vector<BYTE> environment(kDevmodeLongSize);
  std::vector<BYTE> printerData(kPrinterDataSize);
  DWORD size = kDevmodeLongSize;
  BOOL done = FALSE;
  PRINTER_INFO_2W* info = ddd != nullptr ? wNTc_MakeEnvironment(printer, ddd, environment.data(), &size, &done) : nullptr;
  // The order matters: the environment is built first, the printer data is read next, and the
  // caller's devmode is then merged into the environment so the answer reflects the job's
  // settings. If one step fails, both bits stay off although the buffers are still passed on.
  if (info != nullptr && done && pd_GetPrinterData(printer, printerData.data(), ddd) &&
      cdm_ModifyDevmode(ddd, reinterpret_cast<KVTDEVMODE*>(environment.data()), devmode, printerData.data(), printer,
                        kCheckCapabilities)) {
    available |= kCapHasDevmode | kCapHasPrinterData;
  }
  const LONG answer =
      DeviceCapabilitiesCom(printer, capability, output, available, environment.data(), printerData.data(), ddd);
  // Tested apart from done, because a returned block has to be freed even when the environment was
  // not completed.
  if (info != nullptr) GlobalFree(info);
  if (ddd != nullptr) cddd_Close(ddd);
  return answer;
}

}  // namespace

DWORD WINAPI DrvDeviceCapabilities(HANDLE printer, LPWSTR /*deviceName*/, WORD capability, void* output,
                                   DEVMODEW* devmode) {
  Logout_InDDIFunctionTraceLog(u"DrvDeviceCapabilities");
  // A LONG answer of -1 reaches the caller as 0xFFFFFFFF.
  const auto result = static_cast<DWORD>(DeviceCapabilities(printer, capability, output, devmode));
  Logout_OutDDIFunctionTraceLog(u"DrvDeviceCapabilities RetValue = 0x%08lX", result);
  return result;
}
