// The generic handler of list boxes and combo boxes: the allowed choices of one item (a normal
// list) or one line per item (a many-item list), owner-drawn with their marks and pictures, and the
// user's selection, double click and keys handed to the change cycle.
#pragma once

#include "framework/dispatch.h"
#include "framework/list_line.h"

int uiComboBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
int uiListBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
int uiLbCbMessage(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const UiLbCbParam* param, int index);

// The constraint states of the row's choices evaluated again (the activation pass); 0 without a shown
// item.
BOOL uiLbCbConstUpDate(MsgInfo* info, const UiControlTbl* row);
// Refills (when asked, or always for many-item lists and lists with constraint icons) and
// reselects the stored value.
BOOL uiLbCbDspApply(MsgInfo* info, const UiControlTbl* row, const UiLbCbParam* param, int index, BOOL refill,
                    BOOL empty);
// The line's icon or swatch as its item data: the choice's constraint mark, its on/off icon or its
// colour. 1 when stored.
BOOL uiLbCbInsertBitmap(MsgInfo* info, const UiControlTbl* row, const UiLbCbParam* param, int index, LONG entry,
                        LONG choice, LONG line);
// The swatch colour of a choice: its device value, or for the stamp colour item (300) the colour of
// its stamp colour number (8: the colour kept in item 1855). 1 with *colour set.
BOOL local_GetIconColor(MsgInfo* info, const UiControlTbl* row, LONG entry, LONG choice, COLORREF* colour);
// Lines of a many-item list hold at most this many characters with the end.
inline constexpr int UI_LBCB_LINE_CHARS = 256;

// Draws a line of the control that WM_DRAWITEM names.
BOOL uiLbCbDrawItem(MsgInfo* info, const DRAWITEMSTRUCT* draw, const UiControlTbl* row, const UiLbCbParam* param,
                    int index, UiLbCbTextFunc textFunc);
// The choice of the shown item a line stands for: the choice recorded for the line when the list
// was filled (when its name is still the line's), else the first choice of that name (cut at its
// last carriage return); -1 when none.
LONG uiLbCbDspNameToSelItemPos(MsgInfo* info, const UiControlTbl* row, HWND control, LONG line, LPCWSTR text);
// The display entry of a many-item list whose item title is the line's (up to its tab); -1 when none.
LONG uiLbCbDspNameToDevPos(HWND dialog, const UiControlTbl* row, const UiLbCbParam* param, LPCWSTR text);

// The picture list of every list and combo control.
extern const LONG UiLbCbIcons[];

// The line height a WM_MEASUREITEM asks for, answered before the page has its tables.
INT_PTR uiMsg_MeasureItem(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp);
