/*
 * Tests a stored font face against the sheet's choices, writes the font found for a face into the
 * related font items, and makes or deletes the sample fonts as the dialog's notifications arrive.
 * The helpers keep no state of their own: they work on the devmode, the printer data and the
 * dialog's UiData, and give up early when the MsgInfo is null.
 */
#include "pages/stamp/stamp_fonts.h"

#include "core/devmode/ddm_access.h"
#include "core/util/resource_service.h"
#include "framework/control_common.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "picture_page_events.h"
#include "platform/user/propsheet.h"
#include "ui_font_query.h"
#include "platform/win/memory.h"

#include <string>

BOOL uiStampFaceListed(MsgInfo* info, DDMID faceItem, BOOL prefix) {
  if (info == nullptr) return FALSE;
  std::u16string face;
  if (!kvt::preview::ReadStringItem(info->devmode, info->printerData, faceItem, face) || face.empty()) return FALSE;
  const CdmSelectItemInfo* choices = uiTabGetSelInfoTblPtr(info, faceItem);
  for (LONG i = 0; i < cdmGetSelectItemNum(choices); ++i) {
    const LPCWSTR name = cdmGetSelectItemName(choices, i);
    if (name == nullptr) continue;
    const std::u16string_view choice(name);
    // The choice must begin with the stored face, not the other way round: with prefix set, a
    // stored "Sans" matches the choice "Sans Bold", but a stored "Sans Bold" does not match
    // "Sans".
    if (prefix ? choice.starts_with(face) : choice == face) return TRUE;
  }
  return FALSE;
}

BOOL uiStampWriteFaceFont(MsgInfo* info, DDMID faceItem, int setKind, BOOL markChanged) {
  const UiData* ui = info != nullptr ? uiGetUiData(info->dialog) : nullptr;
  if (ui == nullptr) return FALSE;
  const auto found =
      kvt::preview::uiCom_GetLogFont(resource_get_hInstance(), ui, info->devmode, info->printerData, faceItem);
  if (!found) return FALSE;
  const kvt::preview::FontItemWriter write = [info](DWORD id, DWORD type, DWORD size, const void* value) {
    return ddm_SetValue(id, info->devmode, info->printerData, type, size, value);
  };
  WORD* list = nullptr;
  int count = 0;
  if (!kvt::preview::uiDspCom_SetFontNameInfo(found->font, found->kind, setKind, write, &list, &count)) return FALSE;
  // Without markChanged the ID list is not passed on and the write alone counts as success. The
  // list belongs to this function, so it is freed whether or not the marking worked.
  const BOOL marked = !markChanged || uiAddChangedId(info, list, count);
  GlobalFree(list);
  return marked;
}

void uiStampSampleFontsFollow(MsgInfo* info, UINT message, LPARAM lParam, const int controlIds[2]) {
  UiData* ui = info != nullptr ? uiGetUiData(info->dialog) : nullptr;
  if (ui == nullptr) return;
  const UINT code = uiNotifyCode(message, lParam);
  if (code == static_cast<UINT>(PSN_SETACTIVE)) {
    kvt::preview::uiDspCom_uiDispFontSize(info->dialog, nullptr, controlIds);
  } else if (code == static_cast<UINT>(PSN_RESET) || code == static_cast<UINT>(PSN_APPLY) ||
             code == static_cast<UINT>(PSN_KILLACTIVE)) {
    kvt::preview::uiDspCom_DeleteSampleFonts(ui);
  }
}
