// The constraint message boxes (caption string 265) and the choice of box by a rule's action kind.
// Every box takes the length units from the window's UI data and fails without them.
#pragma once

#include "core/constraint/const_engine.h"
#include "core/constraint/const_message.h"

// What the range check found for the range message.
struct ConstRangeMessage {
  WCHAR text[128];  // empty: the item's name
  LONG smallest;
  LONG largest;
  WORD type;
  DWORD noDecimals;
  SHORT divisor;
  BYTE flags;  // kRangeCalculated, kRangeInchUnit, kRangeNoEditControl
  DWORD unit;  // 1 inch
  LONG digits;
};
inline constexpr BYTE kRangeCalculated = 0x1;
inline constexpr BYTE kRangeInchUnit = 0x2;
inline constexpr BYTE kRangeNoEditControl = 0x4;

inline constexpr UINT kConstCaption = 265;

// Warning icon, OK only: 0 shown, 1 not built.
int cnstMsg_ConfirmKinshi(HWND window, const ConstContext& ctx, const ConstItemValue& test, const ConstData& data,
                          LPCWSTR conflictsExtra);
int cnstMsg_ConfirmNotOpen(HWND window, const ConstContext& ctx, const ConstItemValue& test, const ConstData& data);
int cnstMsg_ConfirmMixStaplePunch(HWND window, const ConstContext& ctx, const ConstItemValue& test, SHORT action);
int cnstMsg_ConfirmRangeOver(HWND window, const ConstContext& ctx, DDMID id, const ConstRangeMessage& range);
int cnstMsg_ConfirmChangeConfirm(HWND window, const ConstContext& ctx, const ConstData& data);

// Information icon, OK and Cancel: 0 OK, 1 Cancel or not built.
int cnstMsg_ConfirmWarning(HWND window, const ConstContext& ctx, const ConstItemValue& test, const ConstData& data,
                           LPCWSTR conflictsExtra, LPCWSTR solutionsExtra);
int cnstMsg_ConfirmMargin(HWND window, const ConstContext& ctx, const ConstItemValue& test, const ConstData& data,
                          LPCWSTR solutionsExtra);

// The changed settings with OK and Cancel: 0 OK or nothing to show, 8 Cancel, 1 not built.
int cnstMsg_ShowChangeDevmodeConfirm(HWND window, const ConstContext& ctx, const WORD* changed, WORD count);
// The same with its arguments checked: 1 for a missing argument or an empty list.
int const_ShowChengeDevmodeConfirm(HWND window, const ConstContext& ctx, const WORD* changed, WORD count);

// The poster box: kind bit 0x10 warning icon and OK only, else information with OK and Cancel.
// 0 OK, 1 any other answer or not built.
inline constexpr WORD kPosterBoxWarning = 0x10;
int cnstMsg_POSTERMessage(WORD kind, HWND window, const ConstContext& ctx, const ConstItemValue& test,
                          LPCWSTR itemName, LPCWSTR valueName, const WORD* involved);

// The box of an action kind and what its answer means for the change: kConstGoOn, kConstNothingWritten
// (refused or cancelled), kConstStopped, kConstFailure for a kind without a box.
WORD constDDD_ActionConfirmMsg(HWND window, const ConstContext& ctx, const ConstItemValue& test, const ConstData& data,
                               LPCWSTR conflictsExtra, LPCWSTR solutionsExtra);
// The settings that the solutions of action-kind-9 rules changed, after the change: kConstWritten.
WORD cnstDDD_MsgConstraintsCHANGE_CONFIRM(HWND window, const ConstContext& ctx, const ConstData& data);
