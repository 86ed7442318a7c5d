// The device (printer properties) sheet: its sheet function and the application call.
#include "core/trace/trace_log.h"
#include "exports/ui_exports.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"
#include "sheet/call_compstui.h"
#include "sheet/sheet_header.h"
#include "sheet/sheet_proc.h"
#include "sheet/sheet_results.h"

namespace {

// Lets CommonPropSheetProc handle each reason first and adds one step of its own: storing the
// device settings when the sheet reports its result.
LONG DevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam) {
  if (info == nullptr) return -1;
  auto* header = reinterpret_cast<DEVICEPROPERTYHEADER*>(info->lParamInit);
  // The header must be recognised before its printer name is used in the next call.
  if (!ui_IsDeviceHeader(header)) return -1;
  const LONG result = CommonPropSheetProc(UI_SHEET_DEVICE, info, lParam, header->pszPrinterName);
  // A nonzero answer is final. Zero is passed on as well, except for SET_RESULT, which is
  // completed below.
  if (result != 0 || info->Reason != PROPSHEETUI_REASON_SET_RESULT) return result;
  auto* table = reinterpret_cast<UiLParamTbl*>(info->UserData);
  const auto* setResult = reinterpret_cast<const SETRESULT_INFO*>(lParam);
  // The settings are stored before info->Result is set, so a failed store is reported as -1 and
  // not as a finished sheet.
  if (table == nullptr || setResult == nullptr || !ntif_updateDeviceProperty(table)) return -1;
  info->Result = static_cast<ULONG_PTR>(setResult->Result);
  return 1;
}

// Writing "Permission" tells whether this user may change the printer's settings.
bool MayChangePrinterData(HANDLE printer) {
  DWORD one = 1;
  WCHAR name[] = u"Permission";
  return SetPrinterDataW(printer, name, REG_DWORD, reinterpret_cast<LPBYTE>(&one), sizeof(one)) == ERROR_SUCCESS;
}

BOOL ShowPrinterProperties(HWND owner, HANDLE printer) {
  DEVICEPROPERTYHEADER header{};
  header.cbSize = sizeof(header);
  // Without the right to write, the sheet still opens, but with DPS_NOPERMISSION set.
  header.Flags = MayChangePrinterData(printer) ? 0 : DPS_NOPERMISSION;
  header.hPrinter = printer;
  DWORD sheetResult = 0;
  // The exported sheet function is the callback, and it finds this header again through
  // info->lParamInit. The header lives on this stack frame, so it must not be kept after the call.
  const LONG result = CallCompstui(owner, &DrvDevicePropertySheets, reinterpret_cast<LPARAM>(&header), &sheetResult);
  // Only the call's own result counts here; sheetResult is not passed on.
  return result > 0 ? TRUE : FALSE;
}

}  // namespace

LONG WINAPI DrvDevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam) {
  Logout_InDDIFunctionTraceLog(u"DrvDevicePropertySheets");
  const LONG result = DevicePropertySheets(info, lParam);
  Logout_OutDDIFunctionTraceLog(u"DrvDevicePropertySheets RetValue = %ld", result);
  return result;
}

BOOL WINAPI PrinterProperties(HWND owner, HANDLE printer) {
  Logout_InDDIFunctionTraceLog(u"PrinterProperties");
  const BOOL result = ShowPrinterProperties(owner, printer);
  Logout_OutDDIFunctionTraceLog(u"PrinterProperties RetValue = %d", result);
  return result;
}
