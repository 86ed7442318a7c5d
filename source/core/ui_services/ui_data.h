// The sheet's UI data as far as the data core reads it (the printer, the open device description,
// its capability words and the length units), kept with the windows of the sheet, and the unit and
// number services the constraint messages and checks take from it.
#pragma once

#include "core/devmode/ddm_items.h"
#include "core/handle/cddd_handle.h"
#include "platform/user/compstui.h"
#include "platform/win/types.h"

// An edit control of the dialog shown: the item it edits and how it shows the value.
struct UiEditControl {
  DDMID id;
  LONG digits;      // decimal digits shown
  BOOL millimetre;  // a millimetre item shown in the page's unit
  BOOL calculated;  // the shown value is converted (uiCalcSetData)
};

struct DrvUiDoc;
struct ConstCheckTexts;

struct UiData {
  LPWSTR printerName;
  HANDLE printer;
  CdddHandle* ddd;
  DWORD capabilities[2];  // printer-information items 26 and 39
  SHORT displayUnit;      // 0 millimetres, 1 inches
  SHORT defaultUnit;
  const UiEditControl* editControls;  // of the dialog currently shown
  WORD editControlCount;
  // The sheet as the common property-sheet library runs it.
  PFNCOMPROPSHEET pfnComPropSheet;
  HANDLE hComPropSheet;
  BOOL permission;   // 1 when the user may change the settings
  SHORT sheetMode;   // UI_SHEETMODE_* bits
  WCHAR title[128];  // the sheet's title, kept until the sheet ends
  DrvUiDoc* drvUiDoc;  // the sheet's control-info copies (printer-interface modules)
  LONG logFontCount;   // the stamp pages' font lookup list
  LOGFONTW* logFonts;
  WCHAR zoomToolTip[128];  // the zoom description's tooltip; its ANSI form is under 128 bytes
  // The sheet as the UI framework runs it.
  BOOL busy;                       // a change cycle runs; a nested change is refused
  BOOL applied;                    // an Apply of a root page reported a result
  BOOL endCopy;                    // the settings were copied since the last page activation
  BOOL allConstCheckDone;          // the open-time conflict check ran
  BOOL skipNullCheck;              // the next kill-active does not refuse an empty entry
  LONG shownDialogNo;              // the page or dialog activated last
  DDMID childTitleItem;            // the item whose name titles the next child dialog (0 none)
  ConstCheckTexts* conflictTexts;  // open-time warnings, until shown
  HWND toolTipRoot;                // tooltip window of the root pages
  HWND toolTipChild;               // tooltip window of the child windows
  HANDLE* pageHandles;             // one per root page, as the common property-sheet UI returned them
  DWORD pageCount;
  LPWSTR* rootTabTitles;           // null-ended, owned
  WCHAR helpFile[260];             // the printer driver's help file, empty for none
  BOOL documentMonitorUsable;
  LPWSTR printerInfo30;            // the device description's printer-information string 30
  LPWSTR portName;
};

// Sheet-mode bits: what a sheet edits.
inline constexpr SHORT UI_SHEETMODE_DOCUMENT = 0x01;
inline constexpr SHORT UI_SHEETMODE_DEVICE = 0x02;
inline constexpr SHORT UI_SHEETMODE_FAXSEND = 0x04;
inline constexpr SHORT UI_SHEETMODE_STORED_DEFAULTS = 0x10;
inline constexpr SHORT UI_SHEETMODE_APPLICATION = 0x20;

// The UI data kept with a page or child dialog window; null when the window has none.
UiData* uiGetUiData(HWND window);
// Keeps data with window (null forgets the window); the property-sheet framework does it for every
// page and child dialog it makes.
void uiSetUiData(HWND window, UiData* data);
// Forgets every window kept with data; the sheet calls it before the data goes.
void uiForgetUiData(const UiData* data);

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

// A new GlobalAlloc number text of value: with one decimal (value in tenths) when decimals is set.
// 1, or 0 with *out null.
BOOL uiNumtoStr(LPWSTR* out, BOOL decimals, const void* unused, int maxLength, LONG value);
