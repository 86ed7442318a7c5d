/*
 * Row handlers that add paper-specific steps around the framework's common ones. Most do their own
 * work at activation or redisplay and then pass the message on, while the binding-edge icon lets
 * the picture handler run first. The print-position handlers read the current items each time and
 * keep no state of their own.
 */
#include "pages/paper/paper_handlers.h"

#include "core/util/resource_service.h"
#include "framework/control_common.h"
#include "framework/dispatch.h"
#include "framework/list_control.h"
#include "framework/page_tables.h"
#include "framework/picture_row.h"
#include "framework/simple_controls.h"
#include "framework/ui_device_queries.h"
#include "pages/paper/paper_common.h"
#include "platform/user/propsheet.h"

namespace {

constexpr DDMID kBindingEdge = 0x10B;
constexpr DDMID kPositionSwitch = 0x1CB;
constexpr DDMID kLayoutType = 0x1B5;
constexpr LONG kPositionControls[] = {2781, 2782, 2785, 2784, 2771, 2772};
// Tested against the state computed in uiPrintPositionShowChange, where only state 2 has this bit.
constexpr LONG kPositionControlMask = 2;

// Icon IDs by position (rows) for 1645 with types 0/1 and 2/3, and 1646 with types 0/2 and 1/3.
constexpr UINT kPositionIcons[5][4] = {
    {893, 1003, 891, 892}, {875, 1001, 897, 898}, {896, 1004, 894, 895}, {890, 1002, 888, 889}, {887, 1005, 885, 886},
};
constexpr LONG kFirstPositionIcon = 1645;
constexpr LONG kSecondPositionIcon = 1646;

}  // namespace

int uiPap_FreeToolInfo(MsgInfo*, UINT, WPARAM, LPARAM, const UiControlTbl*, const void*) { return 0; }

int uiPaperOutput(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  if (uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_SETACTIVE)) {
    const DDMID id = uiTab_GetNowFuncID(info->dialog, row);
    // The previous choices for this item are released before the new table is made, so
    // reactivating the page does not work with an old list.
    uiTabFreeSelInfoByAppointDdmId(info->dialog, id);
    CdmSelectItemInfo* select = nullptr;
    uiTabSelInfoMakeTbl(info->dialog, resource_get_hInstance(), info->ddd, id, 0, 0, &select);
    // A paper item the model does not describe leaves nothing to pick.
    if (select == nullptr) {
      // Returning here keeps the common handler from running on a list without choices.
      uiHideWithoutChoices(info->dialog, row);
      return 0;
    }
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

int uiPap_NupOrient(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  // The orders offered follow the pages per sheet: a change of it asks again about every choice.
  if (message == UIMSG_REDISPLAY) uiLbCbConstUpDate(info, row);
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

int uiMgnLandIcon(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  // The picture handler sets the icon for the binding edge; this one shows it only with an edge.
  const int result = uiBitmap(info, message, wParam, lParam, row, param);
  // Visibility is set after uiBitmap has run, so this decision is the last one for the message. If
  // the item cannot be read, the control stays as it is.
  LONG edge = 0;
  if (uiIsShowMessage(message, lParam) && kvt::paper::ReadItem(info, kBindingEdge, &edge)) {
    kvt::paper::ShowControl(info->dialog, row->controlId, edge != 0);
  }
  return result;
}

int uiPrintPositionShowChange(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl*, const void*) {
  if (info == nullptr) return 0;
  // Work is done only when the page becomes active or when a redisplay reports that item 0x1CB
  // changed; other messages leave the controls alone.
  const bool activation = uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_SETACTIVE);
  const bool changed = message == UIMSG_REDISPLAY && uiSearchChangedId(info, kPositionSwitch);
  LONG value = 0;
  if ((!activation && !changed) || !kvt::paper::ReadItem(info, kPositionSwitch, &value)) return 0;
  // Value 1 gives state 2, and 2 & 2 shows the controls. Value 0 gives state 1 and any other value
  // state 0; neither has the bit, so the controls are hidden and disabled.
  const LONG state = value == 0 ? 1 : value == 1 ? 2 : 0;
  for (LONG id : kPositionControls) kvt::paper::ShowControl(info->dialog, id, (kPositionControlMask & state) != 0);
  return 0;
}

int uiPrp_GetPrpIconID(MsgInfo* info, DDMID id, LONG controlId, UINT* iconId) {
  if (info == nullptr || iconId == nullptr || info->devmode == nullptr) return 6;
  LONG type = 0, position = 0;
  if (!kvt::paper::ReadItem(info, kLayoutType, &type) || !kvt::paper::ReadItem(info, id, &position)) return 3;
  const CdmSelectItemInfo* select = uiTabGetSelInfoTblPtr(info, id);
  // Without select information the count is 0, so every position fails the next test and the
  // result is 1.
  const LONG choices = select == nullptr ? 0 : select->count;
  // These bounds also protect the table lookup, which has five rows. A position within 0-4 is
  // still refused when the model offers fewer choices.
  if (type < 0 || type > 3 || position < 0 || position > 4 || position >= choices) return 1;
  int column = -1;
  // With type 2 and position 3, control 1645 takes column 1 and icon 1002, while 1646 takes column
  // 2 and icon 888. Any other control keeps -1 and gets no icon.
  if (controlId == kFirstPositionIcon) column = type <= 1 ? 0 : 1;
  if (controlId == kSecondPositionIcon) column = (type == 0 || type == 2) ? 2 : 3;
  if (column < 0) return 1;
  *iconId = kPositionIcons[position][column];
  return 0;
}

int uiPrp_PrintPositionIcon(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                            const void*) {
  return uiCom_DrawIconByUiSetting(info, message, wParam, lParam, row, uiPrp_GetPrpIconID);
}
