// The static records that describe every page and child dialog: the window, its control rows with
// the items they show, help contexts, dim-out lists and the child dialogs buttons open. Static
// records are read-only; a sheet works on copies of the control-info records, of which only the
// rebuild flag changes.
#pragma once

#include "core/devmode/ddm_items.h"
#include "core/ui_services/ui_control_rows.h"
#include "platform/user/dialog.h"
#include "platform/win/types.h"

// No control, no string, no item in every field below; a row with this control ID is the page's
// pseudo row that sees every fanned-out message.
inline constexpr LONG UI_ID_NONE = -3;

// The row of a control whose handler does all its work: no shown items, label or access key.
constexpr UiControlTbl uiHandlerRow(LONG controlId, WORD type, UiControlFunc handler, const void* param = nullptr,
                                    const WORD* subId = nullptr) {
  return UiControlTbl{controlId, 0, nullptr, type, 0, handler, param, UI_ID_NONE, UI_ID_NONE, subId};
}
// No dialog number.
inline constexpr LONG UI_DLGNO_NONE = -4;
// Dialog numbers 0 to 49 identify windows; a sheet holds at most one window of each.
inline constexpr int UI_DLGNO_COUNT = 50;

// Control types of a row; each but the custom and picture types has a generic handler.
enum UiControlType : WORD {
  UI_CTL_CUSTOM = 0,
  UI_CTL_COMBOBOX = 1,
  UI_CTL_LISTBOX = 2,
  UI_CTL_PICTURE = 3,
  UI_CTL_EDIT = 4,
  UI_CTL_RADIO = 5,
  UI_CTL_BUTTON = 6,
  UI_CTL_CHECKBOX = 7,
  UI_CTL_SCROLL = 8,
  UI_CTL_SPIN = 9,
  UI_CTL_STATICTEXT = 10,
  UI_CTL_HELPTEXT = 11,
  UI_CTL_SLIDER = 12,
  UI_CTL_ICON = 13,
  UI_CTL_DUMMY = 14,
};
inline constexpr WORD UI_CTL_TYPE_COUNT = 15;
static_assert(UI_CTL_EDIT == UI_CTL_EDIT_TYPE);

// Constraint passes of a display entry.
inline constexpr SHORT UI_PASS_ACTIVATION = 1;
inline constexpr SHORT UI_PASS_CHANGE = 2;

// Sub-ID words: how a row behaves without permission (absent: disabled).
inline constexpr WORD UI_SUBID_ADMIN = 1;             // enabled even without permission
inline constexpr WORD UI_SUBID_NO_RESTORE = 2;        // kept out of restore-defaults
inline constexpr WORD UI_SUBID_DSP_BY_CONTROL = 4;    // left to its handler; the label follows the control
extern const WORD SubIdTbl_Admin;
extern const WORD ComSubIdTbl_Admin;
extern const WORD SubIdTbl_AdminDspByControl;
extern const WORD SubIdTbl_NoRestore;

// A control and its WinHelp context; a list ends with control ID 0.
struct UiHelpPair {
  DWORD controlId;
  DWORD context;
};

// The alternatives of a variant row, all for the same control ID.
struct UiIdTbl {
  const UiControlTbl* rows;
  WORD count;
};

struct UiControlInfo {
  const UiControlTbl* rows;
  WORD rowCount;
  WORD reserved;
  DWORD helpContext;       // 9999 on root pages
  const UiHelpPair* help;  // every window has one
  const LONG* dimOut;      // ended by UI_ID_NONE, or null
  DWORD rebuild;           // 0 in the static record
};

struct UiWndInfo;

// A root page: its template, procedure, title and the child windows its buttons open.
struct UiTabSheet {
  DWORD templateId;
  DLGPROC procedure;
  DWORD dialogNo;
  LONG titleStringId;  // UI_ID_NONE: none
  DDMID titleItem;     // 0: none; the title is the item's name in the device description
  WORD reserved;
  const UiWndInfo* const* children;
  DWORD childCount;
  DWORD reserved2;
};

struct UiWndInfo {
  LONG dialogNo;
  const UiControlInfo* controls;
  const UiTabSheet* tabSheet;  // null for a child window
};

// A child dialog; an array of several is one tabbed child sheet.
struct UiDialogBox {
  DWORD templateId;
  DLGPROC procedure;
  LONG dialogNo;
  LONG stringId;
  DDMID titleItem;  // 0: none; the child's title becomes that item's name
  WORD reserved;
};

// The dialog procedure of a child-dialog record, null for null.
DLGPROC uiGetDlgProc(const UiDialogBox* box);
// Its template ID, -1 for null.
LONG uiGetDlgID(const UiDialogBox* box);
// The n-th record of an array, null for a null array.
const UiDialogBox* uiGetDialogBoxByIndex(const UiDialogBox* boxes, int n);
