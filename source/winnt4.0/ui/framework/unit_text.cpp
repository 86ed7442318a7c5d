#include "framework/unit_text.h"

#include "platform/res/resource.h"
#include "platform/user/dialog.h"

BOOL uiMmInchUpdateUnitTxt(HWND dialog, SHORT unit, const LONG* controlIds, HINSTANCE resource) {
  if (controlIds == nullptr || resource == nullptr) return FALSE;
  WCHAR word[UI_UNIT_WORD_CHARS + 1] = {};
  if (LoadStringW(resource, unit == UI_UNIT_INCH ? UI_STR_UNIT_INCH : UI_STR_UNIT_MM, word, UI_UNIT_WORD_CHARS + 1) <=
      0) {
    return FALSE;
  }
  for (const LONG* id = controlIds; *id != 0; ++id) SetDlgItemTextW(dialog, *id, word);
  return TRUE;
}

BOOL local_SetUnitRadio(HWND dialog, SHORT unit, LONG firstId, LONG secondId) {
  return CheckRadioButton(dialog, firstId, secondId, unit == UI_UNIT_INCH ? secondId : firstId);
}
