// DrvPrinterEvent and DrvUpgradePrinter: a printer installed, connected to or given a new driver
// version gets its spooler-side module value, identifier, upgraded settings and forms.
#include "core/handle/cddd_handle.h"
#include "core/store/spl_module_value.h"
#include "core/trace/trace_log.h"
#include "exports/ui_exports.h"
#include "exports/upgrade_printer_properties.h"
#include "platform/win/win32.h"
#include "sheet/printer_forms.h"

namespace {

// Returns null for a null name or a failed open. Full access is requested because the callers go
// on to change the printer's stored data. The caller closes the handle.
HANDLE OpenWithAllAccess(LPWSTR name) {
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  return name != nullptr && OpenPrinterW(name, &printer, &defaults) ? printer : nullptr;
}

void InitializePrinter(HANDLE printer) {
  CdddHandle* ddd = cddd_Open(printer);
  // Without ddd nothing is written at all, not even the module value.
  if (ddd == nullptr) return;
  SetSPLUMName(printer);
  ui_EnsurePrinterId(printer);
  // The result is not used, so the forms are added even when the upgrade fails.
  UpgradePrinterProperties(printer, ddd, TRUE);
  AddPrinterForms(printer, ddd);
  cddd_Close(ddd);
}

void PrinterEvent(LPWSTR printerName, INT event) {
  // Other events leave before the printer is opened.
  if (event != PRINTER_EVENT_ADD_CONNECTION && event != PRINTER_EVENT_INITIALIZE) return;
  HANDLE printer = OpenWithAllAccess(printerName);
  if (printer == nullptr) return;
  // A connection gets just the module value; identifier, settings and forms are written only when
  // the printer itself is initialized.
  if (event == PRINTER_EVENT_ADD_CONNECTION) {
    SetSPLUMName(printer);
  } else {
    InitializePrinter(printer);
  }
  ClosePrinter(printer);
}

BOOL UpgradePrinter(DWORD level, LPBYTE info) {
  // A level other than 1, a null info, a null name and a printer that will not open all end as a
  // null handle and ERROR_INVALID_PARAMETER.
  HANDLE printer = level == 1 && info != nullptr
                       ? OpenWithAllAccess(reinterpret_cast<DRIVER_UPGRADE_INFO_1*>(info)->pPrinterName)
                       : nullptr;
  if (printer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  BOOL result = FALSE;
  if (CdddHandle* ddd = cddd_Open(printer); ddd != nullptr) {
    ui_EnsurePrinterId(printer);
    AddPrinterForms(printer, ddd);
    // Only the property upgrade decides the result. The identifier and the forms come first, so
    // they are handled even if it fails.
    result = UpgradePrinterProperties(printer, ddd, TRUE);
    cddd_Close(ddd);
  }
  ClosePrinter(printer);
  return result;
}

}  // namespace

BOOL WINAPI DrvPrinterEvent(LPWSTR printerName, INT event, DWORD /*flags*/, LPARAM /*lParam*/) {
  Logout_InDDIFunctionTraceLog(u"DrvPrinterEvent");
  PrinterEvent(printerName, event);
  Logout_OutDDIFunctionTraceLog(u"DrvPrinterEvent");
  // The outcome of the event's work is not reported to the caller.
  return TRUE;
}

BOOL WINAPI DrvUpgradePrinter(DWORD level, LPBYTE info) {
  Logout_InDDIFunctionTraceLog(u"DrvUpgradePrinter");
  const BOOL result = UpgradePrinter(level, info);
  // Saved around the trace call, so the caller still reads the error that UpgradePrinter left.
  const DWORD error = GetLastError();
  Logout_OutDDIFunctionTraceLog(u"DrvUpgradePrinter RetValue = %d", result);
  SetLastError(error);
  return result;
}
