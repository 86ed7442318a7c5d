/*
 * Handles the tray list by passing messages to uiListBox, with extra work around that call when
 * the page becomes active. Activation first rebuilds the select information of the tray size
 * items, lets uiListBox do its part, and then stores the first permitted tray in item 0x2010. The
 * order matters: the selected tray is written last, so uiListBox cannot replace it afterwards.
 */
#include "pages/device/option_tray_list.h"

#include "core/devmode/ddm_access.h"
#include "framework/control_common.h"
#include "framework/list_control.h"
#include "framework/page_tables.h"
#include "framework/redisplay.h"
#include "framework/simple_controls.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"

namespace {

constexpr LONG kOptionPage = 6;
constexpr DDMID kFirstTrayItem = 0x1801, kLastTrayItem = 0x180F;
constexpr DDMID kSelectedTray = 0x2010;

// Constraint actions 1 and 6 rule a choice out; other actions leave it selectable.
bool Choosable(SHORT action) { return action != 1 && action != 6; }

// The selected tray becomes the first choice that may be chosen.
void SelectFirstChoosableTray(MsgInfo* info, const UiControlTbl* row) {
  const CdmSelectItemInfo* select = uiGetNowSelInfo(info->dialog, row);
  UiConstInfo* constraints = uiTabGetConstInfoByAppointDdmId(info->dialog, kSelectedTray);
  if (select == nullptr || constraints == nullptr) return;
  for (LONG choice = 0; choice < cdmGetSelectItemNum(select); ++choice) {
    const ConstData* record = uiTabGetSelItemConstTbl(constraints, choice);
    if (record == nullptr || !Choosable(record->action)) continue;
    DWORD type = 0, size = 0;
    ULONG_PTR current = 0;
    // The read serves only to learn the type and size that ddm_SetValue needs; the current value
    // is not used.
    if (ddm_GetValue(kSelectedTray, info->devmode, info->printerData, &type, &size, &current) != DdmOk) return;
    const ULONG_PTR value = cdmGetSelectItemDevData(select, choice);
    ddm_SetValue(kSelectedTray, info->devmode, info->printerData, type, size, &value);
    return;
  }
}

}  // namespace

int uiOptTraySettingList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param) {
  if (info == nullptr || row == nullptr || uiNotifyCode(message, lParam) != static_cast<UINT>(PSN_SETACTIVE)) {
    return uiListBox(info, message, wParam, lParam, row, param);
  }
  // Both ends are included, which makes 15 items.
  for (DDMID id = kFirstTrayItem; id <= kLastTrayItem; ++id) uiSelectinfoReMake(info->dialog, kOptionPage, id);
  const int result = uiListBox(info, message, wParam, lParam, row, param);
  // LB_SETCURSEL sends no LBN_SELCHANGE, so the item has to be stored separately by the next call.
  SendDlgItemMessageW(info->dialog, row->controlId, LB_SETCURSEL, 0, 0);
  SelectFirstChoosableTray(info, row);
  uiGetDmIdData(info, row);
  return result;
}
