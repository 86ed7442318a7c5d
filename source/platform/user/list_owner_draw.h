// Owner-drawn lines of list and combo boxes: the parent measures them once when the control is made.
#pragma once

#include "platform/user/controls.h"

namespace kvt::user {

// Sends WM_MEASUREITEM for the control's lines to its parent; the height the parent gave.
inline int MeasureOwnerDrawLine(HWND control, UINT controlType, int defaultHeight) {
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = controlType;
  measure.CtlID = static_cast<UINT>(GetWindowLongPtrW(control, GWLP_ID));
  measure.itemID = 0;
  RECT area{};
  GetClientRect(control, &area);
  measure.itemWidth = static_cast<UINT>(area.right - area.left);
  measure.itemHeight = static_cast<UINT>(defaultHeight);
  SendMessageW(GetParent(control), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
  return measure.itemHeight == 0 ? defaultHeight : static_cast<int>(measure.itemHeight);
}

}  // namespace kvt::user
