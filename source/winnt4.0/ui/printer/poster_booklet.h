// The poster and booklet dialog (16), opened by the paper page: which of its booklet controls show
// follows the layout kind, and a help text tells how many sheets each booklet part holds.
#pragma once

#include "framework/button_control.h"
#include "framework/msg_info.h"

extern const UiControlInfo uiCtlInfoPosterBooklet;
extern const UiDialogBox uiDlgBoxPosterBooklet;
// The paper page's button that opens it (after checking item 0x901B).
extern const UiButtonParam ButtonPprPosterBooklet;

// The controls a layout kind (item 0x141) shows: 1 poster, 2 booklet, any other none.
enum class UiPboLayout { None, Poster, Booklet };
UiPboLayout uiPboLayoutOf(LONG composeType);

int uiPosterBookletShowChange(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                              const void* param);
int uiPosterBookletMakeHelpText(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                                const void* param);
