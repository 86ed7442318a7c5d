// The parameter record of list and combo box rows and the window messages the two kinds use for
// the same step, picked by the list/combo index (0 list box, 1 combo box).
#pragma once

#include "framework/ui_description.h"

// Display kinds.
inline constexpr WORD UI_LBCB_NORMAL = 1;     // the shown item's choices
inline constexpr WORD UI_LBCB_MANYITEMS = 2;  // one line per item: title and/or current value

// Columns of a many-item list.
inline constexpr WORD UI_LBCB_COLUMN_TITLE = 0x1;
inline constexpr WORD UI_LBCB_COLUMN_VALUE = 0x2;

// Flags.
inline constexpr WORD UI_LBCB_DBLCLK_NEXT = 0x0001;
inline constexpr WORD UI_LBCB_ONOFF_ICON = 0x0002;
inline constexpr WORD UI_LBCB_CONST_ICON = 0x0004;
inline constexpr WORD UI_LBCB_EDITABLE = 0x0008;
inline constexpr WORD UI_LBCB_OWN_FILL = 0x0010;
inline constexpr WORD UI_LBCB_OWN_DRAW = 0x0020;
inline constexpr WORD UI_LBCB_NO_REFILL = 0x0040;
inline constexpr WORD UI_LBCB_REFRESH_IN_PLACE = 0x0080;
inline constexpr WORD UI_LBCB_SWATCH = 0x0100;
inline constexpr WORD UI_LBCB_ITEM_PICTURE = 0x0200;

inline constexpr int UI_LBCB_LISTBOX = 0;
inline constexpr int UI_LBCB_COMBOBOX = 1;

struct UiEditInfo;
struct UiLbCbParam;
struct MsgInfo;

// A picture of what a choice does: the icon resource ID for the control, the choice's 16-bit
// device value and the current settings; 0 for no picture.
using UiItemIconSelector = WORD (*)(LONG controlId, const SHORT* value, void* devmode, void* printerData);
// Fills the lines itself; non-zero for success.
using UiLbCbFillFunc = BOOL (*)(MsgInfo* info, const UiControlTbl* row, const UiLbCbParam* param, int index);

struct UiLbCbParam {
  WORD kind;
  WORD columns;
  WORD tabStop;  // dialog units
  WORD flags;
  const UiEditInfo* edit;        // UI_LBCB_EDITABLE
  const void* callback;          // UiLbCbFillFunc or, for UI_LBCB_OWN_DRAW, a UiLbCbTextFunc
  UiItemIconSelector selector;   // UI_LBCB_ITEM_PICTURE
  DWORD reserved;
};

// Steps of the message table.
enum UiLbCbStep : int {
  UI_LBCB_SELECTSTRING,
  UI_LBCB_ADDSTRING,
  UI_LBCB_SETITEMDATA,
  UI_LBCB_GETITEMDATA,
  UI_LBCB_GETTEXT,
  UI_LBCB_GETCURSEL,
  UI_LBCB_GETTEXTLEN,
  UI_LBCB_RESETCONTENT,
  UI_LBCB_SETCURSEL,
  UI_LBCB_SETTABSTOPS,
  UI_LBCB_NOTIFY_SELECT,
  UI_LBCB_NOTIFY_KILLFOCUS,
  UI_LBCB_NOTIFY_CLOSEUP,
  UI_LBCB_DELETESTRING,
  UI_LBCB_INSERTSTRING,
  UI_LBCB_STEP_COUNT,
};

// The message or notification code of a step for a list/combo index; 0 for a step the kind has
// not, or an index other than 0 and 1.
UINT uiLbCbCmd(int step, int index);
// LB_ERR / CB_ERR and LB_ERRSPACE / CB_ERRSPACE (both kinds use -1 and -2) and the sort style.
inline constexpr LRESULT UI_LBCB_ERR = -1;
inline constexpr LRESULT UI_LBCB_ERRSPACE = -2;
DWORD uiLbCbSortStyle(int index);

// The shared records of plain choice lists: without marks, and with each choice's constraint mark.
extern const UiLbCbParam LbCbNormal, LbCbNormalBitmap;
