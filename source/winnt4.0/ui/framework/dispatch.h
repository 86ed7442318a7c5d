// Message dispatch: a window message maps to one of 25 slots, the window kind's table gives the
// slot's function, a page may replace single slots, and routing hands messages to one control row
// or fans them out to all rows.
#pragma once

#include "framework/msg_info.h"
#include "platform/user/window.h"

// Private messages of the framework.
inline constexpr UINT UIMSG_REDISPLAY = 0x9DC;
inline constexpr UINT UIMSG_OKCHECK = 0x9DE;
inline constexpr UINT UIMSG_CANCEL = 0x9DF;
inline constexpr UINT UIMSG_DISPLAYCONSTMSG = 0x9E0;
inline constexpr UINT UIMSG_GETDLGNO = 0x9E1;
inline constexpr UINT UIMSG_GETCTLPARAM = 0x9E2;
inline constexpr UINT UIMSG_CTLRESERVED = 0x9E3;

inline constexpr int UI_SLOT_COUNT = 25;

// What a slot function gets with the message.
struct DspPrpInfo {
  MsgInfo* info;
  const UiControlTbl* rows;
  WORD rowCount;
  SHORT windowKind;
};

using UiMsgFunc = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo,
                              DspPrpInfo* prp);

// The slot of a message (for WM_NOTIFY by the whole notification code of the NMHDR that lParam
// points to; a null NMHDR matches nothing), or -1.
int local_GetMsgIndex(UINT message, LPARAM lParam);
// The slot's function in the table of the window kind and the slot; 1 when the message has a slot
// (the function may be null), 0 when it has none or the kind is unknown.
BOOL uiMsg_GetMsgFncTemplete(UINT message, WPARAM wParam, LPARAM lParam, SHORT windowKind, UiMsgFunc* function,
                             int* slot);
// Stores own in *function when the two slots are equal; 0 for a slot above 24 or a null out pointer.
BOOL uiMsg_ReplaceMsgFnc(UiMsgFunc own, int ownSlot, UiMsgFunc* function, int slot);

// The generic handler of a control type; null for the custom and picture types and for a type
// whose handler is not there.
UiControlFunc uiSearchControlFunc(WORD type);
// Each row's custom handler, else its type's generic one (rows with neither skipped), with the
// generic one kept in the context. The last answer other than `neutral`, or `neutral`; for
// UIMSG_OKCHECK the first refusal stops the fan-out.
int uiAllControl(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* rows, WORD count,
                 int neutral);

// Slot 21: writes the dialog number where lParam points and answers 0; 1 for other messages.
INT_PTR uiMsg_GetDlgNo(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp);
// Slots 16-18: fans WM_PAINT and the palette messages out to every row; 1 for anything else.
INT_PTR uiMsg_SndMsgAllControl(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo,
                               DspPrpInfo* prp);

// The buttons every template may carry without listing them: OK (1092), Cancel (1091 and 2),
// restore defaults (1090) and Help (1341).
extern const UiControlTbl UiIdTblComButton[];
extern const WORD UiIdTblComButtonCount;

// Builds the context (rows of the dialog number from the sheet's control-info copies; owner: the
// parent of a root page, else the table's owner), calls function and frees the context. 0 for a
// null function.
INT_PTR uiMsg_CallMsgFnc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, SHORT windowKind,
                         UiMsgFunc function);
// Slots 0, 8, 9, 13, 15, 22, 23: calls the handler of the one row the message is for (by control ID,
// then among the common buttons; for scroll and list-key messages by control window) and redraws
// the page when it stored a change. 1 when there is no such row.
INT_PTR uiMsg_SndMsgTargetControl(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo,
                                  DspPrpInfo* prp);
// Slot 0 of root pages: the Esc key's WM_COMMAND (wParam 2) is the sheet's; others as above.
INT_PTR uiMsg_CommandOnRoot(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp);
