// The colour tabs of the Graphics page's child sheet: colour adjustment (dialog 11) and colour
// balance (dialog 26), with the balance levels and the picture of lit swatches.
#pragma once

#include "framework/msg_info.h"
#include "framework/page_proc.h"

#include <array>

extern const UiControlInfo uiCtlInfoLccColor;
extern const UiControlInfo uiCtlInfoBalance;

inline constexpr DLGPROC uiDlgLCC_Color = uiFrameworkPageProc<11, UI_WND_CHILDTAB>;
inline constexpr DLGPROC uiDlgBalance = uiFrameworkPageProc<26, UI_WND_CHILDTAB>;

// Tone ranges of the balance and the swatches of each.
inline constexpr int kBalanceRanges = 3;
inline constexpr int kBalanceLevels = 7;
// The swatch controls of each range, from the first level to the seventh.
extern const LONG iRangeToBitmapID[kBalanceRanges][kBalanceLevels];

// The level a balance value shows in a range: 1 + the index of the first of the range's seven bits
// that is set, 0 when none is.
int uiDspClb_LevelOfRange(DWORD value, int range);

// The colour of every swatch (by range, then level): white unless the balance is on and may be
// changed; then the first `level` swatches of each range in the colour's tone. Colour position
// outside 0-3 or a failed read: false.
using BalanceSwatches = std::array<std::array<COLORREF, kBalanceLevels>, kBalanceRanges>;
bool uiDspClb_SwatchColours(MsgInfo* info, BalanceSwatches* colours);

// Edits and spins 2600-2605: the level item of the chosen colour, with that colour's constraint state.
int uiDspClb_ChangeDspInfoPos(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                              const void* param);
// Picture 2607: the swatches of the three ranges at the marker controls' places.
int uiDspClb_Bitmap(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param);
