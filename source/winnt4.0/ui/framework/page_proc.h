// The dialog procedure of a framework window: every message goes through the dispatch of its
// window kind with its dialog number.
#pragma once

#include "framework/dispatch.h"

template <LONG DialogNo, SHORT Kind>
INT_PTR CALLBACK uiFrameworkPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  UiMsgFunc function = nullptr;
  int slot = -1;
  if (!uiMsg_GetMsgFncTemplete(message, wParam, lParam, Kind, &function, &slot)) return FALSE;
  return uiMsg_CallMsgFnc(dialog, message, wParam, lParam, DialogNo, Kind, function);
}
