// The custom handlers of the finishing dialogs: the paper sizes mixed-size stapling offers, its
// hint, its punch holes that follow punching of mixed sizes, the cover-sheet hint and the fold
// direction that follows the fold kind.
#pragma once

#include "framework/msg_info.h"

// The string of the mixed-size stapling hint for paper size, orientation, item 0x148 and item 0x1B5,
// with or without capability 0x20; UI_ID_NONE when there is no hint.
LONG uiMixStapleHelpStringId(LONG paperSize, LONG orientation, LONG mixedOrientation, LONG outputSide,
                             BOOL alternative);
// The direction item of a fold kind (item 0x1C0): 0x1C1 below 2, 0x1C2 from 2 to 4, else 0.
DDMID local_DecideDirectionID(LONG foldKind);

int uiMixPaperSize(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param);
int uiMixStapleHelp(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param);
// The mixed-size punch holes: the common radio, dimmed with its choice shown while punching of mixed
// sizes is off (the same item's radios on the output page stay as they are).
int uiMixPunchHolesNum(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                       const void* param);
int uiDspCovHelp(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                 const void* param);
int uiFprDirectionFrame(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param);
int uiFprDirection(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param);
