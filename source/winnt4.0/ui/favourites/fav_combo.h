// The favourites combo of the printer variant's paper page (control 1013) and its add and edit
// buttons: the combo lists the user's favourites, selects the one the settings came from, marks it
// once the settings differ from it, and applies a favourite the user picks.
#pragma once

#include "favourites/fav_list.h"
#include "framework/msg_info.h"

inline constexpr LONG kFavCombo = 1013;

int uiPapUserSelComb(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param);
// Add (1355): the selected favourite's name (a user favourite's only) and comment go into the work
// area, then dialog 35 opens.
int uiPapUadButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param);
// Edit (1356): dialog 36 opens on the selected favourite (the first when the settings differ) with
// an edit devmode that lives while it is open; nothing opens without a selection.
int uiPapUedButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param);

// Empties and refills the combo, selecting the position item 0x1BA holds (the default favourite
// when it is past the list) and working out whether the settings differ from that favourite.
BOOL local_uiPapUserSelCombSetActive(MsgInfo* info, UserSelWorkArea* area);
// Selects the first favourite with index 1 and sets the differs flag to differs; 0 when the list has
// none.
BOOL local_uiPapUserSelCombDefault(MsgInfo* info, UserSelWorkArea* area, DWORD differs);
// Applies the selected favourite to the current settings, asking first when they conflict; 1 when
// applied.
BOOL local_uiPapUserSelComSelChange(MsgInfo* info, const UiControlTbl* row, UserSelWorkArea* area);
// The combo's tooltip (the selected favourite's comment): added once, its text renewed.
void local_setToolTipUserSelComb(MsgInfo* info, UserSelWorkArea* area);
