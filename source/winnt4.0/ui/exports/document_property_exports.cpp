// The document-properties exports: the sheet function and the application calls.
#include "core/devmode/kvtdevmode.h"
#include "core/trace/trace_log.h"
#include "sheet/doc_properties.h"
#include "exports/ui_exports.h"
#include "sheet/sheet_proc.h"
#include "sheet/sheet_results.h"

namespace {

// DM_PROMPT is what makes ui_DocumentPropertiesThrough show the sheet instead of merging silently.
constexpr DWORD kAdvancedMode = DM_PROMPT | DM_COPY | DM_ADVANCED;

}  // namespace

// PsDocumentProperties passes this export as the sheet callback, so it also runs for
// DrvDocumentProperties and DrvAdvancedDocumentProperties. ui_StoreDocumentResult is the part
// specific to this sheet.
LONG WINAPI DrvDocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam) {
  Logout_InDDIFunctionTraceLog(u"DrvDocumentPropertySheets");
  const LONG result = ui_DocumentKindSheet(UI_SHEET_DOCUMENT, info, lParam, &ui_StoreDocumentResult);
  Logout_OutDDIFunctionTraceLog(u"DrvDocumentPropertySheets RetValue = %ld", result);
  return result;
}

LONG WINAPI DrvDocumentProperties(HWND owner, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input,
                                  DWORD mode) {
  Logout_InDDIFunctionTraceLog(u"DrvDocumentProperties");
  LONG result = static_cast<LONG>(kDevmodeShortSize);
  // With no output or a mode of 0 the caller only asks for the size, which is returned without
  // building a header.
  if (output != nullptr && mode != 0) {
    result = PsDocumentProperties(owner, printer, deviceName, output, input, mode);
    // Maps the worker's answer to button ids: a merge that returns 1 gives 1, and a sheet result
    // of 0 gives 2. Negative failures pass through unchanged.
    if (result >= 0) result = result > 0 ? 1 : 2;  // IDOK, IDCANCEL
  }
  Logout_OutDDIFunctionTraceLog(u"DrvDocumentProperties RetValue = %ld", result);
  return result;
}

LONG WINAPI DrvAdvancedDocumentProperties(HWND owner, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                                          DEVMODEW* input) {
  Logout_InDDIFunctionTraceLog(u"DrvAdvancedDocumentProperties");
  const LONG value = output != nullptr ? PsDocumentProperties(owner, printer, deviceName, output, input, kAdvancedMode)
                                       : static_cast<LONG>(kDevmodeShortSize);
  // A cancelled sheet (0) and a failure (-1) both become FALSE here, unlike in
  // DrvDocumentProperties.
  const LONG result = value > 0 ? TRUE : FALSE;
  Logout_OutDDIFunctionTraceLog(u"DrvAdvancedDocumentProperties RetValue = %ld", result);
  return result;
}
