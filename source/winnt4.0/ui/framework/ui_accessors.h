// Accessors of the sheet's records by window and of the sheet's UiData fields: the control-info
// copies and rows of a dialog number, the current and cancel settings, the help file, port name,
// length units, capability words, root tab titles and the fax address list's column widths.
#pragma once

#include "core/ui_services/ui_data.h"
#include "framework/chain_list.h"
#include "framework/msg_info.h"
#include "framework/tab_list.h"

// The current (uiGetDdmPrtDataByHDlg) or cancel copy's devmode and printer data of the window's
// table; 1 when both were written.
BOOL uiGetDdmPrtDataByHDlg(HWND window, KVTDEVMODE** devmode, PrinterData** printerData);
BOOL uiGetCancelDdmPrtDataByHDlg(HWND window, KVTDEVMODE** devmode, PrinterData** printerData);

// The 50-slot array of the window's sheet, or null.
UiControlInfo** uiGetControlInfo(HWND window);
// The rows of a dialog number, or null; their count, or -1 when there is none (the copies
// themselves: page_tables.h).
const UiControlTbl* uiGetControlTbl(HWND window, LONG dialogNo);
int uiGetControlInfoNum(HWND window, LONG dialogNo);
// The sheet's device description, or null.
CdddHandle* uiGetCFileInfoByHDlg(HWND window);
// The sheet's help file path (empty: no help), or null.
LPCWSTR uiGetHelpFileName(HWND window);

// The end-copy flag of the context's sheet: 0 until the first Apply or Reset since the last
// activation copied the settings.
BOOL uiGetEndCopy(const MsgInfo* info, BOOL* value);
BOOL uiSetEndCopy(const MsgInfo* info, BOOL value);
// The open-time conflict check has run.
BOOL uiData_GetAllConstCheckDone(const UiData* data, BOOL* done);
BOOL uiData_SetAllConstCheckDone(UiData* data, BOOL done);
BOOL uiData_InitAllConstCheckDone(UiData* data);

// The printer driver's help file (GetPrinterDriverW level 3): a new GlobalAlloc copy, or null.
LPWSTR uiGetHelpFileNameForReg(HANDLE printer);
// (uiData_SetHelpFileName keeps it in UiData: tab_list.h.)

// Keeps a copy of the printer's port name when none is held: 1 when a name was already held, else 0.
BOOL uiData_RegistPortName(UiData* data);
// Frees the port name; 0 when none was held.
BOOL uiData_ReleasePortName(UiData* data);

// The default unit: with capability 0x800000, the user locale's measure (0 metric, 1 inches);
// otherwise 0.
BOOL uiData_InitDefaultUnit(UiData* data);
BOOL uiData_GetDefaultUnit(const UiData* data, SHORT* unit);
// The display unit := the default unit; or set it.
BOOL uiData_InitDspUnit(UiData* data);
BOOL uiData_SetDspUnit(UiData* data, SHORT unit);

// The two capability words of the device description (printer-information items 26 and 39).
BOOL uiData_InitDDDCapabilities(UiData* data, CdddHandle* ddd);
BOOL uiData_GetDDDCapabilities(const UiData* data, DWORD words[2]);

// Whether the outside accounting component can be used (uiCom_IsEnableAltQMR).
BOOL uiData_InitEnableAltQMR(UiData* data, CdddHandle* ddd);
BOOL uiData_GetEnableAltQMR(const UiData* data, BOOL* usable);

// Plain fields.
BOOL uiData_GetOwnerNameBeforeSelection(const UiData* data, SHORT* selection);
BOOL uiData_SetOwnerNameBeforeSelection(UiData* data, SHORT selection);
BOOL uiData_GetChildDlgTitleDdmId(const UiData* data, DDMID* id);
BOOL uiData_SetChildDlgTitleDdmId(UiData* data, DDMID id);
BOOL uiData_GetSkipNULLCheck(const UiData* data, BOOL* skip);
BOOL uiData_SetSkipNULLCheck(UiData* data, BOOL skip);
BOOL uiData_GetDspLineKindNone(const UiData* data, BOOL* none);
BOOL uiData_SetDspLineKindNone(UiData* data, BOOL none);
BOOL uiData_GetTrayToolTip(const UiData* data, UiTrayToolTip** toolTip);
BOOL uiData_SetTrayToolTip(UiData* data, UiTrayToolTip* toolTip);
BOOL uiData_GetLayoutToolTip(const UiData* data, UiLayoutToolTip** toolTip);
BOOL uiData_SetLayoutToolTip(UiData* data, UiLayoutToolTip* toolTip);
// The tooltip window of root pages (window kind 1) or of child windows (any other kind).
BOOL uiData_GetToolTip(const UiData* data, SHORT windowKind, HWND* toolTip);
BOOL uiData_SetToolTip(UiData* data, SHORT windowKind, HWND toolTip);

// The fax address list's three column widths for the desktop's pixels per inch (strings 4640-4642
// at 96, else 4643-4645; each a number of at most three digits); 0 when a string is missing or
// no number.
BOOL uiData_InitFaxAdrListInfo(UiData* data);
BOOL uiData_GetFaxAdrListInfo(const UiData* data, SHORT widths[UI_FAX_LIST_COLUMNS]);
void uiData_FreeFaxAdrListInfo(UiData* data);
