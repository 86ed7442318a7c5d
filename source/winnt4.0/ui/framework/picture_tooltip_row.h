// The row handler of a layout picture whose icons carry tooltips: the tooltip tools are made when the
// dialog opens and their texts and places renewed whenever the page shows or the settings change,
// then the picture row handler paints.
#pragma once

#include "framework/msg_info.h"

// The picture row handler's result (always 0).
int uiBitmap_withToolTip(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param);
