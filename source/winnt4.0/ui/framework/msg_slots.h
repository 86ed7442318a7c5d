// Slot functions of the dispatch that are neither the page lifecycle nor the controls': help, the end
// of a root page and the open-time conflict messages.
#pragma once

#include "framework/dispatch.h"

// Slots 6, 10 and 11: PSN_HELP, WM_HELP and WM_CONTEXTMENU go to uiHelp; 1 for anything else.
INT_PTR uiMsg_Help(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp);
// The help the page's control-info copy names, from the sheet's help file: the page's context for
// PSN_HELP, the help pairs for WM_HELP (the item window) and WM_CONTEXTMENU (the child under the
// signed screen point in lParam; the menu key's point -1, -1 names none). Nothing without the page's
// copy, UiData or a help file. Always 1.
INT_PTR uiHelp(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo);
// Slot 20 of root pages: closes the sheet's help; 1 only when that failed.
INT_PTR uiMsg_Destroy(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp);
// Slot 24: shows the sheet's open-time conflict texts in warning boxes (caption string 265) and frees
// them; 1 when shown, 0 without texts or caption, 1 for another message.
INT_PTR uiMsg_DisplayConstMsg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo,
                              DspPrpInfo* prp);
