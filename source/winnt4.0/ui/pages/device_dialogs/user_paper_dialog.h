// The user-defined paper dialog (dialog 24): the 20 user-defined paper sizes of the printer with
// their display names. Its rows carry no items: the dialog keeps its own work list in the sheet's
// UiData from its initialisation until OK or Cancel and acts on its controls directly; the sizes
// become spooler forms and printer-data items 0x1701-0x1728, the names items 0x1729-0x173C.
#pragma once

#include "framework/ui_description.h"
#include "core/ui_services/ui_data.h"
#include "framework/lparam_table.h"

inline constexpr WORD USP_SLOT_COUNT = 20;
// A slot's form name: a default name may need 34 characters, then the end.
inline constexpr int USP_FORM_NAME_CHARS = 35;
inline constexpr int USP_DISPLAY_NAME_CHARS = 33;
// A display name is stored in 30 bytes: at most 14 ANSI bytes.
inline constexpr int USP_DISPLAY_NAME_BYTES = 14;
// The size of a slot without its form, and the defaults' size (tenths of a millimetre).
inline constexpr WORD USP_DEFAULT_WIDTH = 2100;
inline constexpr WORD USP_DEFAULT_LENGTH = 2970;
// Spooler form names are cut to 31 characters.
inline constexpr int USP_SPOOLER_FORM_CHARS = 31;

// One slot of the work list (20 nodes in slot order); the first carries the dialog's state.
struct UsrPaperSlot {
  WCHAR formName[USP_FORM_NAME_CHARS];
  WORD paperId;  // the slot's user-definable paper in the device description, 0 for none
  WORD width;    // tenths of a millimetre
  WORD length;
  WCHAR displayName[USP_DISPLAY_NAME_CHARS];
  DWORD leastWidth, leastLength, largestWidth, largestLength;
  UsrPaperSlot* next;
  // First node only.
  WORD widthSpinPos, lengthSpinPos;
  DWORD messageShown;  // the next failure of a spin or kill-focus shows no second message
  SHORT unit;          // 0 millimetres, 1 inches
  DWORD admin;         // the sizes may be changed (and stored)
  DWORD savable;       // the printer opens with full access, so what is edited can be stored
};

// Dialog procedure of dialog 24 (window kind 4) with its own WM_INITDIALOG and WM_COMMAND steps.
INT_PTR CALLBACK uiDlgUserDefine(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

extern const UiControlInfo uiCtlInfoUserDefine;
