#include "framework/ui_data_access.h"

#include "framework/ui_text.h"

#include <iterator>

BOOL uiData_GetZoomToolTipString(UiData* data, LPWSTR* text) {
  if (data == nullptr || text == nullptr) return FALSE;
  *text = data->zoomToolTip;
  return TRUE;
}

BOOL uiData_SetZoomToolTipString(UiData* data, LPCWSTR text) {
  if (data == nullptr || text == nullptr) return FALSE;
  constexpr auto kLimit = static_cast<SHORT>(std::size(UiData{}.zoomToolTip));
  size_t length = 0;
  while (text[length] != u'\0') ++length;
  // The ANSI measure bounds the bytes; the characters must fit the field as well.
  if (length >= std::size(data->zoomToolTip) || uiCom_GetStringLength(text) >= kLimit) return FALSE;
  for (size_t i = 0; i <= length; ++i) data->zoomToolTip[i] = text[i];
  return TRUE;
}
