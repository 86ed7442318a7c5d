// DrvConvertDevMode: the spooler's devmode conversion (driver defaults, or a devmode of any driver
// version brought to this one).
#include "core/devmode/kvtdevmode.h"
#include "core/handle/cddd_handle.h"
#include "core/trace/trace_log.h"
#include "core/upgrade/devmode_upgrade.h"
#include "exports/ui_exports.h"
#include "platform/win/win32.h"

namespace {

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

BOOL ConvertDevMode(LPWSTR printerName, DEVMODEW* input, DEVMODEW* output, LONG* needed, DWORD mode) {
  if (printerName == nullptr || needed == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  // This test comes before the mode check, so a caller that passes 0 learns the smallest usable
  // size from *needed together with ERROR_INSUFFICIENT_BUFFER, without the printer being opened.
  if (*needed < static_cast<LONG>(kDevmodeShortSize)) {
    *needed = static_cast<LONG>(kDevmodeShortSize);
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  if (mode != CDM_CONVERT && mode != CDM_DRIVER_DEFAULT) return Fail(ERROR_INVALID_PARAMETER);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  HANDLE printer = nullptr;
  if (!OpenPrinterW(printerName, &printer, &defaults)) return Fail(ERROR_INVALID_PARAMETER);
  CdddHandle* ddd = cddd_Open(printer);
  // The conversion works from the name and ddd, so the spooler handle is not held any longer;
  // closing it here also covers the exit for a null ddd.
  ClosePrinter(printer);
  if (ddd == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  // size carries the caller's buffer size in and the callee's figure out. It is copied back to
  // *needed whatever the result, so the caller sees it after a failed conversion too.
  DWORD size = static_cast<DWORD>(*needed);
  const int result = CommonConvertDevmode(printerName, ddd, reinterpret_cast<const BYTE*>(input),
                                          reinterpret_cast<BYTE*>(output), &size, mode);
  cddd_Close(ddd);
  *needed = static_cast<LONG>(size);
  // A result of 1 or more is success; zero and negative results both become FALSE.
  return result >= 1 ? TRUE : FALSE;
}

}  // namespace

BOOL WINAPI DrvConvertDevMode(LPWSTR printerName, DEVMODEW* input, DEVMODEW* output, LONG* needed, DWORD mode) {
  Logout_InDDIFunctionTraceLog(u"DrvConvertDevMode");
  const BOOL result = ConvertDevMode(printerName, input, output, needed, mode);
  // Tracing must not change what the caller reads with GetLastError.
  const DWORD error = GetLastError();
  Logout_OutDDIFunctionTraceLog(u"DrvConvertDevMode RetValue = %d", result);
  SetLastError(error);
  return result;
}
