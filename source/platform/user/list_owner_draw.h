// The height of the lines of list and combo boxes: the font's characters for lines the control draws,
// what the parent measures, once when the control is made, for owner-drawn ones.
#pragma once

#include "platform/gdi/gdi.h"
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

// The height of the characters of the font a WM_SETFONT gives the control (0: the system font).
inline int FontCharacterHeight(HWND control, WPARAM font) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, font != 0 ? reinterpret_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return metrics.tmHeight;
}

}  // namespace kvt::user
