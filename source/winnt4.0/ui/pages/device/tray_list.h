// The owner-drawn lines of the option page's tray list: the tray name, an icon of the orientation of
// the paper loaded there, its size and its paper type (a custom type by its user name).
#pragma once

#include "framework/list_line.h"

// Draws one line at x, y: nothing when the line's text cannot be read.
void uiAdcDsp_OwnerDrawTrayLcbx(MsgInfo* info, const UiControlTbl* row, const DRAWITEMSTRUCT* draw, int index, int x,
                                int y);

// The size text of a tray: the size name and, unless the size is 273, the orientation name; for
// size 275 only the part of the size name in parentheses, otherwise its parentheses removed.
std::u16string local_TraySizeText(WORD paperSize, LPCWSTR sizeName, LPCWSTR orientationName);
// The paper-type text: the user name when given, else the type name without its last part in
// parentheses.
std::u16string local_TrayTypeText(LPCWSTR userName, LPCWSTR typeName);
