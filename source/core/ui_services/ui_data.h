// The sheet's UI data record, kept with every window of the sheet through the window's table, and the
// unit and number services the constraint messages and checks take from it.
#pragma once

#include "core/devmode/ddm_items.h"
#include "core/handle/cddd_handle.h"
#include "platform/user/compstui.h"
#include "platform/user/window.h"
#include "platform/win/types.h"

struct DrvUiDoc;
struct UiTrayToolTip;
struct UiLayoutToolTip;
struct ConstCheckTexts;  // the open-time conflict texts
struct UsrPaperSlot;     // the user-defined paper dialog's work list
struct UiFontSubstInfo;  // the TrueType substitution dialog's font information
namespace kvt::preview {
struct LccWork;
}

inline constexpr int UI_HELP_PATH_CHARS = 260;  // with the terminator
inline constexpr int UI_ZOOM_TOOLTIP_CHARS = 128;
inline constexpr int UI_FAX_LIST_COLUMNS = 3;

struct UserSelWorkArea;

// One per sheet, zero-filled when made; every page and child dialog reaches it through the table in
// its DWLP_USER slot. Page work slots are typed by their pages.
struct UiImageableAreaInfo;

struct UiData {
  LPWSTR printerName;  // owned
  HANDLE printer;
  BOOL documentMonitorUsable;
  CdddHandle* ddd;
  BOOL applied;  // an Apply of a root page reported a result
  // The sheet as the common property-sheet library runs it.
  PFNCOMPROPSHEET pfnComPropSheet;
  HANDLE hComPropSheet;
  HANDLE* pageHandles;  // one per root page, as the common property-sheet UI returned them
  DWORD pageCount;
  BOOL permission;    // 1 when the user may change the settings
  LONG logFontCount;  // the stamp pages' font lookup list
  LOGFONTW* logFonts;
  ConstCheckTexts* conflictTexts;  // open-time warnings, until shown
  BOOL busy;                       // a change cycle runs; a nested change is refused
  LPWSTR portName;                 // owned
  SHORT sheetMode;                 // UI_SHEETMODE_* bits
  DWORD capabilities[2];           // printer-information items 26 and 39
  LPWSTR printerInfo30;            // the device description's printer-information string 30
  SHORT displayUnit;               // 0 millimetres, 1 inches
  SHORT defaultUnit;
  BOOL skipNullCheck;                  // the next kill-active does not refuse an empty entry
  WCHAR helpFile[UI_HELP_PATH_CHARS];  // the printer driver's help file, empty for none
  BOOL endCopy;                        // the settings were copied since the last page activation
  BOOL allConstCheckDone;              // the open-time conflict check ran
  DrvUiDoc* drvUiDoc;                  // the sheet's control-info copies
  LONG shownDialogNo;                  // the page or dialog activated last
  UiTrayToolTip* trayToolTip;
  SHORT ownerNameBeforeSelection;
  DDMID childTitleItem;   // the item whose name titles the next child dialog (0 none)
  LPWSTR* rootTabTitles;  // null-ended, owned
  HWND toolTipRoot;       // tooltip window of the root pages
  HWND toolTipChild;      // tooltip window of the child windows
  WCHAR zoomToolTip[UI_ZOOM_TOOLTIP_CHARS];  // its ANSI form is under 128 bytes
  UiLayoutToolTip* layoutToolTip;
  SHORT* faxListWidths;  // UI_FAX_LIST_COLUMNS, owned
  BOOL dspLineKindNone;
  BOOL enableAltQMR;  // the outside accounting component can be used
  WCHAR title[128];   // the sheet's title, kept until the sheet ends
  kvt::preview::LccWork* lccWork;  // the colour-adjustment sample while its page is active
  WNDPROC pictureWindowProc;       // the picture controls' own procedure, saved from the first one
  WNDPROC picturePaintProc;        // the procedure that paints them
  HFONT sampleFonts[2];            // bold and bold italic labels of the header and stamp dialogs
  void* qvtAddressList;            // the phone-book search dialog's loaded book while it is open
  // The device dialogs' own work while they are open; null otherwise.
  UsrPaperSlot* userPaperList;
  UiFontSubstInfo* fontSubstInfo;
  LPWSTR stampKeptName;            // the new stamp's first name while the new-stamp dialog is open
  WNDPROC stampWindowProc;         // the stamp previews' own procedure, saved from the first one
  WNDPROC stampPaintProc;          // the procedure that paints them
  BOOL zoomCheck;                  // the zoom edit's poster check is running: no second one
  UiImageableAreaInfo* imageableArea;  // the full-scale printing tab's margin table while it exists
  // The fax send page's work: the entry fields restored after each taken recipient (a
  // FaxAddressData, owned, from the page's set-up to its end) and the flag that lets the next
  // leaving check pass because a child dialog opens.
  void* faxSendDefault;
  BOOL faxSendSkip;
  WORD senderEditMask;  // the sender dialog's usable edits, consumed at its redisplay
  UserSelWorkArea* userSelWorkArea;  // the printer variant's favourites of the sheet, or null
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
// A value in hundredths of an inch in tenths of a millimetre, to the nearest tenth (halves away from
// zero).
LONG uiInchToMMByDdmId(LONG hundredthsOfInch, DDMID ignored);

