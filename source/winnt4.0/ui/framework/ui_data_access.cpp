/*
 * Null-checked access to two parts of a UiData record: its zoom tooltip text and its list of fonts
 * for lookup. The getter hands out the field itself, not a copy, so a pointer taken earlier also
 * shows what the setter stores later. A font lookup likewise returns a pointer into the record's
 * own array.
 */
#include "framework/ui_data_access.h"

#include "framework/ui_text.h"

#include <iterator>
#include <string_view>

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
  // The bound is inclusive so that the terminator is copied too; the length check above leaves
  // room for it.
  for (size_t i = 0; i <= length; ++i) data->zoomToolTip[i] = text[i];
  return TRUE;
}

LOGFONTW* uiGetLogFontList(UiData* data, LPCWSTR faceName, int* status) {
  int found = UI_FONT_NOT_FOUND;
  LOGFONTW* font = nullptr;
  if (data == nullptr || faceName == nullptr) {
    found = UI_FONT_BAD_ARGUMENTS;
  } else if (data->logFonts == nullptr || data->logFontCount <= 0) {
    found = UI_FONT_NO_LIST;
  } else {
    for (LONG i = 0; i < data->logFontCount && font == nullptr; ++i) {
      const LOGFONTW& candidate = data->logFonts[i];
      const std::u16string_view face(candidate.lfFaceName, std::char_traits<WCHAR>::length(candidate.lfFaceName));
      // The match is exact, case included, and the first entry with the name wins.
      if (face == std::u16string_view(faceName)) font = &data->logFonts[i];
    }
    if (font != nullptr) found = UI_FONT_FOUND;
  }
  if (status != nullptr) *status = found;
  return font;
}
