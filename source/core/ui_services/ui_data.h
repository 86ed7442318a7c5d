// The sheet's UI data record, kept with every window of the sheet through the window's table, and the
// unit and number services the constraint messages and checks take from it.
#pragma once

#include "core/devmode/ddm_items.h"
#include "core/handle/cddd_handle.h"
#include "platform/user/compstui.h"
#include "platform/win/types.h"

struct DrvUiDoc;
struct UiTrayToolTip;
struct UiLayoutToolTip;
struct ConstCheckTexts;  // the open-time conflict texts

inline constexpr int UI_HELP_PATH_CHARS = 260;  // with the terminator
inline constexpr int UI_ZOOM_TOOLTIP_CHARS = 128;
inline constexpr int UI_FAX_LIST_COLUMNS = 3;

// One per sheet, zero-filled when made; every page and child dialog reaches it through the table in
// its DWLP_USER slot. Page work slots are typed by their pages.
struct UiData {
  LPWSTR printerName;  // owned
  HANDLE printer;
  BOOL docMonitorUsable;
  CdddHandle* ddd;
  BOOL applied;  // an Apply of a root page has reported its result
  // The sheet as the common property-sheet library runs it.
  PFNCOMPROPSHEET pfnComPropSheet;
  HANDLE hComPropSheet;
  HANDLE* pageHandles;  // one per root page
  BOOL permission;      // 1 when the user may change the settings
  LONG logFontCount;    // the stamp pages' font lookup list
  LOGFONTW* logFonts;
  ConstCheckTexts* constTexts;  // owned until shown
  BOOL busy;                 // a change cycle runs
  LPWSTR portName;           // owned
  SHORT sheetMode;           // UI_SHEETMODE_* bits
  DWORD capabilities[2];     // printer-information items 26 and 39
  LPWSTR string30;           // owned
  SHORT displayUnit;         // 0 millimetres, 1 inches
  SHORT defaultUnit;
  BOOL skipNullCheck;
  WCHAR helpFile[UI_HELP_PATH_CHARS];  // empty: no help
  BOOL endCopy;
  BOOL allConstCheckDone;
  DrvUiDoc* drvUiDoc;  // the sheet's control-info copies
  LONG shownDlgNo;     // the page or dialog activated last
  UiTrayToolTip* trayToolTip;
  SHORT ownerNameBeforeSelection;
  DDMID childDlgTitleItem;  // 0: none
  LPWSTR* rootTabTitles;    // null-ended, owned
  HWND rootToolTip;
  HWND childToolTip;
  WCHAR zoomToolTip[UI_ZOOM_TOOLTIP_CHARS];  // its ANSI form is under 128 bytes
  UiLayoutToolTip* layoutToolTip;
  SHORT* faxListWidths;  // UI_FAX_LIST_COLUMNS, owned
  BOOL dspLineKindNone;
  BOOL enableAltQMR;  // the outside accounting component can be used
  WCHAR title[128];   // the sheet's title, kept until the sheet ends
};

// Sheet-mode bits: what a sheet edits.
inline constexpr SHORT UI_SHEETMODE_DOCUMENT = 0x01;
inline constexpr SHORT UI_SHEETMODE_DEVICE = 0x02;
inline constexpr SHORT UI_SHEETMODE_FAXSEND = 0x04;
inline constexpr SHORT UI_SHEETMODE_STORED_DEFAULTS = 0x10;
inline constexpr SHORT UI_SHEETMODE_APPLICATION = 0x20;

// The UI data of the sheet of a page or child dialog: the first field of the table the window keeps
// in its DWLP_USER slot; null when the window has none.
UiData* uiGetUiData(HWND window);
// The dialog number of the page or dialog shown last; -1 for null UI data.
LONG uiData_GetDspDlgNo(const UiData* data);

// How lengths are shown: in inches (with one decimal when oneDecimal is set) or millimetres.
struct PaperSizeUnit {
  DWORD inch;
  DWORD oneDecimal;
};
// 1 with the units of the sheet; 0 and nothing written for null arguments.
BOOL uiCom_GetPaperSizeUnit(const UiData* data, PaperSizeUnit* unit);

// A value in tenths of a millimetre in hundredths of an inch; margins and offsets (0x010C, 0x010D,
// 0x0144) are held to -19..19.
LONG uiMMToInchByDdmId(LONG tenthsOfMm, DDMID id);

