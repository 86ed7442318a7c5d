// The line of a favourite in an owner-drawn list or combo: the icon of its item of the favourites
// select list and its name.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/user/user_messages.h"

// Draws the line (index UI_LBCB_LISTBOX or UI_LBCB_COMBOBOX) with the icon of item selectNumber of
// the 0x9018 list; a number beyond the list takes item 0, the user favourite's. 1 when drawn.
BOOL fav_DrawFavoriteLine(const DRAWITEMSTRUCT& draw, int index, CdddHandle* ddd, DWORD selectNumber, LPCWSTR text);
