/*
 * Puts the tooltip work in front of the picture row handler and then passes every message on
 * unchanged, null arguments included, so the picture is handled whether or not the tooltips were
 * touched.
 */
#include "framework/picture_tooltip_row.h"

#include "framework/layout_tooltip_hooks.h"
#include "framework/picture_row.h"
#include "framework/simple_controls.h"

int uiBitmap_withToolTip(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param) {
  if (info != nullptr && row != nullptr) {
    if (message == WM_INITDIALOG) {
      local_LayoutIconToolTipInit(info);
    } else if (uiIsShowMessage(message, lParam)) {  // activation and redisplay
      local_LayoutIconToolTipUpdate(info, row->controlId);
    }
  }
  return uiBitmap(info, message, wParam, lParam, row, param);
}
