// Owner-drawn lines of the list and combo boxes: the line height, the left mark (constraint icon,
// on/off icon or colour swatch), the picture of what a choice does and the text, drawn where and in
// the colours the pages have always used.
#pragma once

#include "core/handle/select_item_info.h"
#include "framework/list_param.h"
#include "platform/user/user_messages.h"

// Line heights: controls that show item pictures, and all others.
inline constexpr UINT UI_LCBX_HEIGHT_PICTURE = 26;
inline constexpr UINT UI_LCBX_HEIGHT_PLAIN = 15;

// Common icons of a line's left mark.
inline constexpr WORD UI_ICON_CONFLICT = 859;
inline constexpr WORD UI_ICON_WARNING = 384;
inline constexpr WORD UI_ICON_OFF = 252;
inline constexpr WORD UI_ICON_ON = 253;

// 1 when the control draws item pictures on its lines.
BOOL Lcbx_IsItemIconCtr(LONG controlId);
// The line height WM_MEASUREITEM answers for a control.
UINT uiLcbx_SetHeight(LONG controlId);

// One row of a picture table; a table ends with value -1.
struct UiItemIconRow {
  SHORT value;
  WORD portrait;
  WORD landscape;
};
// The icon of value for an orientation (1 portrait, 2 landscape; any other: none); 0 when the
// value is not in the table.
WORD uiItemIcon_Pick(const UiItemIconRow* table, SHORT value, SHORT orientation);

// An item read as a 16-bit value; 0 when it cannot be read.
SHORT local_GetWordValue(DDMID id, void* devmode, void* printerData);
// The orientation the paper leaves the device in: item 7, turned over when item 321 is not 2 and
// item 295 is none of 1, 4 and 16.
SHORT local_IsOutPaperOrient(void* devmode, void* printerData);
// The output orientation for the duplex pictures, from the three items' values.
SHORT uiItemIcon_OutOrientation(SHORT orientation, SHORT item321, SHORT item295);

// Item-icon selectors.
WORD ItemIcon_SelectIconResID_Duplex(LONG controlId, const SHORT* value, void* devmode, void* printerData);
WORD ItemIcon_SelectIconResID_Nup(LONG controlId, const SHORT* value, void* devmode, void* printerData);
WORD ItemIcon_SelectIconResID_NupOrient(LONG controlId, const SHORT* value, void* devmode, void* printerData);
WORD ItemIcon_SelectIconResID_ColorMode(LONG controlId, const SHORT* value, void* devmode, void* printerData);
WORD ItemIcon_SelectIconResID_Ovr(LONG controlId, const SHORT* value, void* devmode, void* printerData);

// Draws a line's text itself at x, y (owner-drawn lists of other pages).
using UiLbCbTextFunc = void (*)(MsgInfo* info, const UiControlTbl* row, const DRAWITEMSTRUCT* draw, int index, int x,
                                int y);

// What drawing one line needs besides the DRAWITEMSTRUCT.
struct LcbxLine {
  WORD flags;          // UiLbCbParam flags
  int index;           // UI_LBCB_LISTBOX or UI_LBCB_COMBOBOX
  LPCWSTR text;        // the line's text, or null
  ULONG_PTR itemData;  // the line's icon or swatch colour
  // Item pictures: the module the pictures come from, the shown item's choices and the settings
  // the selector reads.
  HINSTANCE resource;
  UiItemIconSelector selector;
  const CdmSelectItemInfo* choices;
  void* devmode;
  void* printerData;
  int tabStop = 0;  // a many-item line's value column, in dialog units from the text's start; 0: none
};

// Sets a list box's tab stops (dialog units from the text's start, rising) and keeps them: the
// columns of its owner-drawn lines start at them. 1 when kept (0 for a null list or stops).
BOOL uiLbCbSetTabStops(HWND list, int count, const int* stops);
// Forgets the kept tab stops of a list whose lines go away.
void uiLbCbForgetTabStops(HWND list);

// Where the line's text starts, from the rectangle's left edge.
int Lcbx_TextX(WORD flags);
// Draws one line for ODA_DRAWENTIRE or ODA_SELECT (line -1 is never drawn); with a text callback
// the callback writes the text. The tab-separated columns of a text start at the list's kept tab
// stops, else at the record's tab stop; each column is cut before the next. The DC's colours and
// objects are restored. 1 when drawn.
BOOL Lcbx_OwnerDrawItem(const DRAWITEMSTRUCT& draw, const LcbxLine& line, MsgInfo* info = nullptr,
                   const UiControlTbl* row = nullptr, UiLbCbTextFunc textFunc = nullptr);
// The picture of the line's choice (found by its name in the choice list) for the drawn control, at
// left, top.
// Pictures are the module's shared icons: kept by the module, never destroyed here.
BOOL local_DrawItemIcon(const DRAWITEMSTRUCT& draw, int left, int top, const LcbxLine& line);

// The line's text and item data as the control holds them, read to their full length, and the line
// drawn. 0 for line -1, other item actions or a line the control does not have.
BOOL uiLbCbReadAndDrawLine(const DRAWITEMSTRUCT& draw, LcbxLine line, MsgInfo* info = nullptr,
                           const UiControlTbl* row = nullptr, UiLbCbTextFunc textFunc = nullptr);
