// The printer variant's tray list of the option page (list 1739): each time the page shows, the
// trays' paper lists are built again and the first tray that may be chosen becomes the selected one.
#pragma once

#include "framework/msg_info.h"

int uiOptTraySettingList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param);
