/*
 * Reads and writes the records behind a sheet, reached either through a window handle or directly
 * through its UiData. The window functions first look up the sheet's data or the page's table and
 * report a missing one as null or 0. The uiData_ functions work on a pointer the caller already
 * has: Init functions fill fields that the Get functions later copy out, so a Get before its Init
 * returns whatever the field holds. Port name and column widths are GlobalAlloc blocks with their
 * own release functions, while the help file copy passes to the caller.
 */
#include "framework/ui_accessors.h"

#include "core/util/device_kind.h"
#include "core/util/resource_service.h"
#include "core/util/spooler_query.h"
#include "framework/drv_ui_doc.h"
#include "framework/page_tables.h"
#include "framework/ui_device_queries.h"
#include "framework/ui_queries.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/res/resource.h"
#include "platform/spool/spooler.h"
#include "platform/win/memory.h"
#include "platform/win/system.h"
#include "platform/win/wstring.h"

#include <iterator>

namespace {

constexpr DWORD kCapLocaleUnit = 0x800000;
constexpr int kStandardPixelsPerInch = 96;
constexpr UINT kFaxWidthStrings96 = 4640, kFaxWidthStringsOther = 4643;
constexpr int kFaxWidthDigits = 3;

DrvUiDoc* DocOf(HWND window) {
  const UiData* data = uiGetUiData(window);
  return data == nullptr ? nullptr : data->drvUiDoc;
}

// Hands out pointers to the stored settings, not duplicates, so a change made through them changes
// the sheet's copy. On failure neither output is written.
BOOL CopyOf(const UiSettingData* copy, KVTDEVMODE** devmode, PrinterData** printerData) {
  if (copy == nullptr || devmode == nullptr || printerData == nullptr) return FALSE;
  *devmode = copy->devmode;
  *printerData = copy->printerData;
  return TRUE;
}

// The caller owns the copy and must release it with GlobalFree. A null text gives null, the same
// result as a failed allocation.
LPWSTR NewCopy(LPCWSTR text) {
  if (text == nullptr) return nullptr;
  const int length = lstrlenW(text);
  auto* copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, (static_cast<size_t>(length) + 1) * sizeof(WCHAR)));
  if (copy != nullptr) lstrcpyW(copy, text);
  return copy;
}

// A decimal number of 1 to kFaxWidthDigits digits, or -1.
SHORT ColumnWidth(HINSTANCE module, UINT id) {
  // One character more than the digits and terminator need: a string that is too long loads as 4
  // characters and is refused, instead of being cut to 3 digits that look valid.
  WCHAR text[kFaxWidthDigits + 2] = {};
  const int length = LoadStringW(module, id, text, static_cast<int>(std::size(text)));
  if (length < 1 || length > kFaxWidthDigits) return -1;
  SHORT width = 0;
  for (int i = 0; i < length; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return -1;
    // "120" builds up as 1, 12, 120. Three digits reach 999 at most, so a SHORT cannot overflow.
    width = static_cast<SHORT>(width * 10 + (text[i] - u'0'));
  }
  return width;
}

}  // namespace

BOOL uiGetDdmPrtDataByHDlg(HWND window, KVTDEVMODE** devmode, PrinterData** printerData) {
  // The current settings are the ones being edited; a window without a table becomes a null copy,
  // which CopyOf refuses.
  UiLParamTbl* table = uiTabGetUiLParamTblPtr(window);
  return CopyOf(table == nullptr ? nullptr : &table->current, devmode, printerData);
}

BOOL uiGetCancelDdmPrtDataByHDlg(HWND window, KVTDEVMODE** devmode, PrinterData** printerData) {
  UiLParamTbl* table = uiTabGetUiLParamTblPtr(window);
  return CopyOf(table == nullptr ? nullptr : &table->cancel, devmode, printerData);
}

UiControlInfo** uiGetControlInfo(HWND window) {
  DrvUiDoc* doc = DocOf(window);
  // This is the document's own array, so the caller must not free it.
  return doc == nullptr ? nullptr : doc->controls;
}

const UiControlTbl* uiGetControlTbl(HWND window, LONG dialogNo) {
  const UiControlInfo* info = uiGetControlInfoByDlgNo(window, dialogNo);
  return info == nullptr ? nullptr : info->rows;
}

int uiGetControlInfoNum(HWND window, LONG dialogNo) { return uiDrvUiDoc_GetControlInfoNum(DocOf(window), dialogNo); }

CdddHandle* uiGetCFileInfoByHDlg(HWND window) {
  const UiData* data = uiGetUiData(window);
  return data == nullptr ? nullptr : data->ddd;
}

LPCWSTR uiGetHelpFileName(HWND window) {
  const UiData* data = uiGetUiData(window);
  return data == nullptr ? nullptr : data->helpFile;
}

BOOL uiGetEndCopy(const MsgInfo* info, BOOL* value) {
  const UiData* data = info == nullptr ? nullptr : uiGetUiData(info->dialog);
  if (data == nullptr || value == nullptr) return FALSE;
  *value = data->endCopy;
  return TRUE;
}

BOOL uiSetEndCopy(const MsgInfo* info, BOOL value) {
  UiData* data = info == nullptr ? nullptr : uiGetUiData(info->dialog);
  if (data == nullptr) return FALSE;
  data->endCopy = value;
  return TRUE;
}

BOOL uiData_GetAllConstCheckDone(const UiData* data, BOOL* done) {
  if (data == nullptr || done == nullptr) return FALSE;
  *done = data->allConstCheckDone;
  return TRUE;
}

BOOL uiData_SetAllConstCheckDone(UiData* data, BOOL done) {
  if (data == nullptr) return FALSE;
  data->allConstCheckDone = done;
  return TRUE;
}

BOOL uiData_InitAllConstCheckDone(UiData* data) { return uiData_SetAllConstCheckDone(data, FALSE); }

LPWSTR uiGetHelpFileNameForReg(HANDLE printer) {
  if (printer == nullptr) return nullptr;
  auto* driver = reinterpret_cast<DRIVER_INFO_3W*>(MyGetPrinterDriver(printer, 3));
  if (driver == nullptr) return nullptr;
  // pHelpFile points into the same block as the structure, so the name must be copied before the
  // block is freed.
  LPWSTR copy = NewCopy(driver->pHelpFile);
  GlobalFree(driver);
  return copy;
}

BOOL uiData_RegistPortName(UiData* data) {
  if (data == nullptr) return FALSE;
  // A held name is never refreshed; to pick up a changed port, call uiData_ReleasePortName first.
  if (data->portName != nullptr) return TRUE;
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(MyGetPrinter(data->printer, 2));
  if (info == nullptr) return FALSE;
  // As with the driver data, the name lies inside the block freed next. If the copy fails,
  // portName stays null and a later call tries again.
  data->portName = NewCopy(info->pPortName);
  GlobalFree(info);
  return FALSE;
}

BOOL uiData_ReleasePortName(UiData* data) {
  if (data == nullptr || data->portName == nullptr) return FALSE;
  GlobalFree(data->portName);
  // Without this, uiData_RegistPortName would take the freed pointer for a held name, and a second
  // release would free it twice.
  data->portName = nullptr;
  return TRUE;
}

BOOL uiData_InitDefaultUnit(UiData* data) {
  if (data == nullptr) return FALSE;
  // Set before the locale is asked, so that a lacking capability, a failed query or an unexpected
  // answer all leave 0.
  data->defaultUnit = 0;
  WCHAR measure[4] = {};
  // The capability is tested first, so the locale is not queried without it. Only a single
  // character "0" or "1" is accepted; "1" gives unit 1.
  if (uiCom_CheckCapability(data, kCapLocaleUnit) &&
      GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure, static_cast<INT>(std::size(measure))) > 0 &&
      (measure[0] == u'0' || measure[0] == u'1') && measure[1] == u'\0') {
    data->defaultUnit = static_cast<SHORT>(measure[0] - u'0');
  }
  return TRUE;
}

BOOL uiData_GetDefaultUnit(const UiData* data, SHORT* unit) {
  if (data == nullptr || unit == nullptr) return FALSE;
  *unit = data->defaultUnit;
  return TRUE;
}

BOOL uiData_InitDspUnit(UiData* data) {
  if (data == nullptr) return FALSE;
  // Copies the value once, so uiData_InitDefaultUnit must run before; a later change of the
  // default does not reach the display unit.
  data->displayUnit = data->defaultUnit;
  return TRUE;
}

BOOL uiData_SetDspUnit(UiData* data, SHORT unit) {
  if (data == nullptr) return FALSE;
  data->displayUnit = unit;
  return TRUE;
}

BOOL uiData_InitDDDCapabilities(UiData* data, CdddHandle* ddd) {
  if (data == nullptr || ddd == nullptr) return FALSE;
  // The words are written straight into the sheet's data, and the reader's result is returned
  // unchanged.
  return qvLib_GetDDDCapabilities(ddd->main, data->capabilities);
}

BOOL uiData_GetDDDCapabilities(const UiData* data, DWORD words[2]) {
  if (data == nullptr || words == nullptr) return FALSE;
  words[0] = data->capabilities[0];
  words[1] = data->capabilities[1];
  return TRUE;
}

BOOL uiData_InitEnableAltQMR(UiData* data, CdddHandle* ddd) {
  if (data == nullptr) return FALSE;
  return uiCom_IsEnableAltQMR(ddd, &data->enableAltQMR);
}

BOOL uiData_GetEnableAltQMR(const UiData* data, BOOL* usable) {
  if (data == nullptr || usable == nullptr) return FALSE;
  *usable = data->enableAltQMR;
  return TRUE;
}

// Generates a getter and setter pair for one field. The getter leaves its output alone on failure;
// the setter stores the value without checking it.
#define UI_DATA_FIELD(Name, Type, field)                 \
  BOOL uiData_Get##Name(const UiData* data, Type* out) { \
    if (data == nullptr || out == nullptr) return FALSE; \
    *out = data->field;                                  \
    return TRUE;                                         \
  }                                                      \
  BOOL uiData_Set##Name(UiData* data, Type value) {      \
    if (data == nullptr) return FALSE;                   \
    data->field = value;                                 \
    return TRUE;                                         \
  }
// For the two tooltip records the pair moves only the pointer: setting a new one does not free the
// old, and a record fetched here still belongs to the sheet.
UI_DATA_FIELD(OwnerNameBeforeSelection, SHORT, ownerNameBeforeSelection)
UI_DATA_FIELD(ChildDlgTitleDdmId, DDMID, childTitleItem)
UI_DATA_FIELD(SkipNULLCheck, BOOL, skipNullCheck)
UI_DATA_FIELD(DspLineKindNone, BOOL, dspLineKindNone)
UI_DATA_FIELD(TrayToolTip, UiTrayToolTip*, trayToolTip)
UI_DATA_FIELD(LayoutToolTip, UiLayoutToolTip*, layoutToolTip)
#undef UI_DATA_FIELD

BOOL uiData_GetToolTip(const UiData* data, SHORT windowKind, HWND* toolTip) {
  if (data == nullptr || toolTip == nullptr) return FALSE;
  *toolTip = windowKind == UI_WND_ROOT ? data->toolTipRoot : data->toolTipChild;
  return TRUE;
}

BOOL uiData_SetToolTip(UiData* data, SHORT windowKind, HWND toolTip) {
  // The conditional below yields the field itself, not its value, so it can be assigned to. The
  // window previously stored there is not destroyed.
  if (data == nullptr) return FALSE;
  (windowKind == UI_WND_ROOT ? data->toolTipRoot : data->toolTipChild) = toolTip;
  return TRUE;
}

BOOL uiData_InitFaxAdrListInfo(UiData* data) {
  if (data == nullptr) return FALSE;
  HDC screen = GetDC(nullptr);
  // Without a screen context the density counts as 0 and so selects the strings for other
  // densities.
  const int pixels = screen == nullptr ? 0 : GetDeviceCaps(screen, LOGPIXELSX);
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  // At 96 pixels per inch the columns use strings 4640, 4641 and 4642; at 120 they use 4643, 4644
  // and 4645.
  const UINT first = pixels == kStandardPixelsPerInch ? kFaxWidthStrings96 : kFaxWidthStringsOther;
  // All widths are read into a local array first, so a bad string returns before the widths
  // already held are freed.
  SHORT widths[UI_FAX_LIST_COLUMNS];
  for (int i = 0; i < UI_FAX_LIST_COLUMNS; ++i) {
    widths[i] = ColumnWidth(resource_get_hInstance(), first + static_cast<UINT>(i));
    if (widths[i] < 0) return FALSE;
  }
  uiData_FreeFaxAdrListInfo(data);
  data->faxListWidths = static_cast<SHORT*>(GlobalAlloc(GPTR, sizeof widths));
  // At this point the old widths are gone, so a failed allocation leaves none and
  // uiData_GetFaxAdrListInfo returns 0.
  if (data->faxListWidths == nullptr) return FALSE;
  for (int i = 0; i < UI_FAX_LIST_COLUMNS; ++i) data->faxListWidths[i] = widths[i];
  return TRUE;
}

BOOL uiData_GetFaxAdrListInfo(const UiData* data, SHORT widths[UI_FAX_LIST_COLUMNS]) {
  if (data == nullptr || widths == nullptr || data->faxListWidths == nullptr) return FALSE;
  for (int i = 0; i < UI_FAX_LIST_COLUMNS; ++i) widths[i] = data->faxListWidths[i];
  return TRUE;
}

void uiData_FreeFaxAdrListInfo(UiData* data) {
  if (data == nullptr || data->faxListWidths == nullptr) return;
  GlobalFree(data->faxListWidths);
  // Resetting the pointer lets uiData_InitFaxAdrListInfo call this before each new allocation and
  // makes repeated calls harmless.
  data->faxListWidths = nullptr;
}
