/*
 * Keeps the paper page's zoom in step with the paper sizes and checks it when the user leaves the
 * edit. On activation and redisplay uiEditZoom calls uiEditZoomSetScale first, so the stored item
 * and the row's current value are settled before the common handler runs. When a message shows
 * that the edit is being left, the stored zoom then goes through PosterCheck. The zoomCheck flag
 * in the dialog's UiData marks a running check, so a message handled meanwhile does not start a
 * second one.
 */
#include "pages/paper/zoom_edit.h"

#include "core/constraint/const_poster.h"
#include "pages/paper/paper_common.h"
#include "framework/control_common.h"
#include "framework/dispatch.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "framework/ui_layout_queries.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/propsheet.h"
#include "platform/user/user_messages.h"

namespace {

constexpr DDMID kZoomEditManualZoom = 0x501;
constexpr SHORT kZoomFree = 0;
constexpr SHORT kZoomFreeHidden = 14;
// Negative, so that the focused > 0 test in uiEditZoom fails when GetFocus returns no window.
constexpr LONG kNoFocus = -3;
constexpr LONG kManualZoomPercent = 100;

LONG FocusedControlId() {
  HWND focus = GetFocus();
  return focus == nullptr ? kNoFocus : GetDlgCtrlID(focus);
}

// The poster check of the zoom just stored; its result changes nothing.
int PosterCheck(MsgInfo* info, const UiControlTbl* row, UiData* data) {
  const DDMID id = uiTab_GetNowFuncID(info->dialog, row);
  LONG value = 0;
  if (id == 0 || !kvt::paper::ReadItem(info, id, &value)) return 1;
  const SHORT zoom = static_cast<SHORT>(value);
  data->zoomCheck = TRUE;
  const ConstContext ctx{data->ddd, info->devmode, info->printerData};
  cnst_HardCheckPOSTER(info->dialog, ctx, ConstItemValue{id, DdmTypeU16, &zoom});
  data->zoomCheck = FALSE;
  return 0;
}

}  // namespace

int uiEditZoomSetScale(MsgInfo* info, UINT message, const UiControlTbl* row) {
  UiDmData* current = uiGetNowDmData(info->dialog, row);
  LONG manual = 0;
  if (uiHideWithoutChoices(info->dialog, row) || current == nullptr || info->devmode == nullptr ||
      info->printerData == nullptr || !kvt::paper::ReadItem(info, kZoomEditManualZoom, &manual)) {
    return 0;
  }
  SHORT action = 0;
  if (!uiCheckFuncConst(info->dialog, row, &action)) return 0;
  if (manual != 0) {
    // Manual zoom that was already on keeps its value; only a redisplay that lists 0x501 as
    // changed resets the zoom to 100.
    if (message != UIMSG_REDISPLAY || !uiSearchChangedId(info, kZoomEditManualZoom)) return 1;
    SetFocus(GetDlgItem(info->dialog, row->controlId));
    if (!kvt::paper::WriteItem(info, current->ddmId, current->type, kManualZoomPercent)) return 0;
    current->value = kManualZoomPercent;
    return 1;
  }
  if (action != kZoomFree && action != kZoomFreeHidden) return 1;
  LONG scale = 0;
  if (!uiCom_GetZoomScale(info, &scale)) return 0;
  if (uiSetRowValue(info, row, scale) == -1) return 0;
  // The row's current value must follow the stored item, or the two would disagree after the
  // write.
  current->value = static_cast<ULONG_PTR>(scale);
  return 1;
}

int uiEditZoom(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  // Read before the common handler runs, since handling the message may move the focus.
  const LONG focused = FocusedControlId();
  const UINT code = uiNotifyCode(message, lParam);
  if (code == static_cast<UINT>(PSN_SETACTIVE) || message == UIMSG_REDISPLAY) {
    if (uiEditZoomSetScale(info, message, row) != 1) return 0;
  }
  UiData* data = uiGetUiData(info->dialog);
  bool check = false;
  if (data != nullptr && !data->zoomCheck) {
    if (code == static_cast<UINT>(PSN_KILLACTIVE)) check = focused == UI_ZOOM_EDIT_ID;
    if (message == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS) {
      check = focused > 0 && focused != UI_MANUAL_ZOOM_ID;
    }
  }
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  // A check that cannot read its item replaces the common handler's result with 1.
  if (check && PosterCheck(info, row, data) != 0) return 1;
  return result;
}
