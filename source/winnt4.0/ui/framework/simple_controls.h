// The generic handlers of the simpler control types: check boxes and radio buttons for few-choice
// items, scroll bars, trackbars and up-down controls for numbers, texts that name the current choice
// or explain it, and the invisible carrier that gives a control an item's constraint state.
#pragma once

#include "framework/msg_info.h"

struct UiRadioTbl {
  DWORD count;
  const LONG* controlIds;  // position i stands for choice i
};

struct UiScrollTbl {
  DWORD direction;  // UI_SCROLL_TOWARD_*
  WORD pageStep;
  WORD reserved;
};

struct UiSldTbl {
  WORD pageSize;
  WORD tickFrequency;  // 0: none set
  DWORD scaling;       // 1: values pass through uiCalcSetData
};

struct UiSpinTbl {
  DWORD scaling;
};

// Sources of a static text.
inline constexpr DWORD UI_TEXT_CHOICE_NAME = 1;
inline constexpr DWORD UI_TEXT_STRING = 2;
inline constexpr DWORD UI_TEXT_CUSTOM = 3;

struct UiTextParam {
  DWORD source;
  LONG stringId;
};

struct UiHelpTextParam {
  LONG otherControlId;  // UI_ID_NONE: none
};

extern const UiScrollTbl ScrollTbl, LCCScrollTbl;
extern const UiSldTbl SldTblAngle;
extern const UiSpinTbl SpinTblClb, SpinTblEspAngle, SpinTblMgn, SpinTblAppZoom, SpinTblPaperMargin,
    SpinTblPrpPrintPosition, SpinTbl_Common;
extern const UiTextParam Text_OriginHelp, Text_OriginHelp2, Text_PrintAreaHelp, TextGuaranteeHelp, TxtConst_Com;
extern const UiHelpTextParam HelpStrDtlHelp, HelpStrGrpHelp;

int uiCheckBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
int uiRadio(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
int uiScroll(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
int uiSlider(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
int uiSpin(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
int uiStaticText(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                 const void* param);
int uiHelpText(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
int uiCtDmy(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);

// 1 for PSN_SETACTIVE and UIMSG_REDISPLAY: the messages on which a control shows its item again.
BOOL uiIsShowMessage(UINT message, LPARAM lParam);
// The notification code of a WM_NOTIFY, 0 for other messages or a null header.
UINT uiNotifyCode(UINT message, LPARAM lParam);
// Hands value (a number in the item's type) to the change cycle for row's shown item (checked by the
// given selection method, 0: the item's own) and reports a stored change; the change cycle's result.
int uiSetRowValue(MsgInfo* info, const UiControlTbl* row, LONG value, WORD method = 0);
// The same for a value slot as the select list holds it: a number, or the address of a string
// choice's text (never cut to 32 bits).
int uiSetRowSlot(MsgInfo* info, const UiControlTbl* row, ULONG_PTR slot, WORD method = 0);
