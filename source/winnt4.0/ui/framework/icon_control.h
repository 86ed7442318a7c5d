// The generic handler of icon controls: the current choice's icon of the shown item, painted by a
// window procedure put in front of the control's own from activation to apply or reset.
#pragma once

#include "framework/msg_info.h"

struct UiIconParam {
  SHORT subclass;     // 1: paint the current choice's icon
  SHORT applyState;   // bit 0: apply the constraint state on redisplay
  SHORT skipState;    // bit 0: do not apply it after all
};
extern const UiIconParam IconPrintArea;

int uiIcon(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);
