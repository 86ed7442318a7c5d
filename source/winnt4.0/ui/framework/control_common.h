// What all control types share: the state a constraint action gives a control, the visibility
// rules of pages, picture lists kept per window, the changed-ID list of a message and the rebuild of
// an item's choices.
#pragma once

#include "framework/msg_info.h"

// Action 1 or 15: shown and disabled; 6: disabled and hidden; anything else: shown and enabled.
// 0 for a null window.
BOOL uiUpdateDisplayByConstAction(HWND control, SHORT action);
// The edit form: 1 shown, not read-only, disabled; 6 not read-only, disabled, hidden; any other
// action shown and enabled, read-only exactly for 14 (so 15 leaves an edit enabled).
BOOL uiUpdateDisplayByConstActionForEdit(HWND control, LONG controlId, SHORT action);
// Applies the action of the item the control shows to it (the edit form for edit rows); 1, or 0
// when the row has no control or no action can be read.
BOOL uiCheckFuncConst(HWND dialog, const UiControlTbl* row, SHORT* action);
// Items from here up are the UI's own, not settings of the device description.
inline constexpr DDMID UI_OWN_ITEMS_START = 0x9000;
// A control whose row names items of which the model describes none offers nothing to choose or type:
// the model has no such setting, so the control and its label are disabled and hidden, as a hidden
// constraint action leaves them; one that shows one of the UI's own items for the moment is only
// dimmed. True when either was done.
bool uiHideWithoutChoices(HWND dialog, const UiControlTbl* row);
// Whether the model describes the setting (a select list of its own, or one a handler builds).
bool uiModelDescribesItem(CdddHandle* ddd, DDMID id);

// A control is visible while a reference control of the same dialog shows an item (with a value).
struct UiShowRule {
  LONG referenceId;
  DDMID ddmId;       // the item the reference control must show
  DWORD compare;     // 1: its value must also equal value
  DWORD value;
  LONG labelId;      // a label treated like the control, or UI_ID_NONE
};
inline constexpr DWORD UI_SHOWRULE_COMPARE = 1;
// Visible: shown and enabled; otherwise hidden and disabled, with the rule's label alike. 1, or 0
// when a window is missing.
BOOL uiShowWindow(MsgInfo* info, HWND dialog, const UiControlTbl* row, const UiShowRule* rule);
BOOL uiShowWindowStatus(MsgInfo* info, HWND dialog, const UiControlTbl* row, const UiShowRule* rule, BOOL* visible);

// Loads the bitmaps and icons (resource IDs ended by -1) into the window's keep data. A bitmap that
// fails ends the call with 0; an icon that fails is kept as none and makes the result 0.
BOOL uiCreatePicList(MsgInfo* info, const LONG* bitmapIds, const LONG* iconIds);
// Deletes the kept bitmaps and frees every holder (icons belong to the resource module); 1.
BOOL uiDestroyPicList(MsgInfo* info, const LONG* bitmapIds, const LONG* iconIds);
HICON uiGetCommonIcon(MsgInfo* info, LONG iconId);
HBITMAP uiGetCommonBitmap(MsgInfo* info, LONG bitmapId);

// Appends items to the context's changed-ID list; 1, or 0 (the old list stays) without memory.
BOOL uiAddChangedId(MsgInfo* info, const DDMID* ids, LONG count);
// The generic handler of the row being called, for custom handlers that chain to it.
UiControlFunc uiGetCommonFuncPtr(const MsgInfo* info);
// Calls the row's generic handler with the given message; 0 when the row has none.
int uiCallCommonHandler(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param);

// After an item's choices changed: its select list and per-choice constraint records made again,
// so that both match the list they are read with. 1, or 0 (the item then has no list).
BOOL uiSelectinfoReMake(HWND dialog, LONG dialogNo, DDMID id);

// The constraint state of a button or item carrier from its item as a whole (without permission
// any action but 0 and 6 disables); 1 when applied.
BOOL uiButtonConstCheck(MsgInfo* info, const UiControlTbl* row);
