// The paper page's zoom edit: the zoom follows the paper sizes unless the user types it, and
// leaving the edit runs the poster check once.
#pragma once

#include "framework/msg_info.h"

inline constexpr LONG UI_ZOOM_EDIT_ID = 1010;
inline constexpr LONG UI_MANUAL_ZOOM_ID = 1184;

// Custom handler of the zoom edit row (item 0x107).
int uiEditZoom(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
// The zoom's scale step at activation and redisplay: with manual zoom switched on just now the
// focus goes to the edit and the zoom becomes 100; with manual zoom off and the zoom free (action 0
// or 14) the zoom becomes the ratio of the sizes. 1 to go on with the generic handler, 0 when
// something needed is missing or a write failed.
int uiEditZoomSetScale(MsgInfo* info, UINT message, const UiControlTbl* row);
