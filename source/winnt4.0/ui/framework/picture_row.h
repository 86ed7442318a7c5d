// The row handler of the picture controls of the pages: the controls are subclassed when their
// dialog opens so that they paint the picture of the current settings, and they are repainted when
// the page shows and whenever the settings change.
#pragma once

#include "framework/msg_info.h"

// Always 0.
int uiBitmap(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
