/*
 * Keeps the unit words, the unit radio pair and the range labels of a page in step with the
 * display unit held in the sheet's UiData. Each handler writes its control when uiIsShowMessage
 * accepts the message and also runs the generic handler. A click on the radio pair stores the new
 * unit and then requests an update, through which the other controls pick it up. Lengths are
 * converted only for display; the limits passed in are local copies.
 */
#include "framework/unit_text.h"

#include "platform/res/resource.h"
#include "caption.h"
#include "core/ui_services/ui_data.h"
#include "core/ui_services/ui_services.h"
#include "core/util/user_paper.h"
#include "framework/ui_message.h"
#include "framework/ui_numbers.h"
#include "core/util/resource_service.h"
#include "framework/control_common.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "framework/ui_accessors.h"
#include "platform/user/dialog.h"
#include "platform/user/user_messages.h"

namespace {

// The order matters in both lists: index 0 is the millimetre button and index 1 the inch button,
// as the radio handler reads them.
constexpr LONG kMgnUnits[] = {1757, 1758};
constexpr LONG kPrpUnits[] = {2782, 2785};
constexpr int kRangeSuffix = 466;
constexpr int kRangeChars = 64;
constexpr int kLabelChars = 256;

}  // namespace

const UiRadioTbl RadioTblMgnMMorInch = {2, kMgnUnits};
const UiRadioTbl RadioTblPrpMMorInch = {2, kPrpUnits};

BOOL uiMmInchUpdateUnitTxt(HWND dialog, SHORT unit, const LONG* controlIds, HINSTANCE resource) {
  if (controlIds == nullptr || resource == nullptr) return FALSE;
  WCHAR word[UI_UNIT_WORD_CHARS + 1] = {};
  // The word is loaded once before the loop, so a missing string leaves all controls as they were.
  if (LoadStringW(resource, unit == UI_UNIT_INCH ? UI_STR_UNIT_INCH : UI_STR_UNIT_MM, word, UI_UNIT_WORD_CHARS + 1) <=
      0) {
    return FALSE;
  }
  for (const LONG* id = controlIds; *id != 0; ++id) SetDlgItemTextW(dialog, *id, word);
  return TRUE;
}

BOOL local_SetUnitRadio(HWND dialog, SHORT unit, LONG firstId, LONG secondId) {
  // CheckRadioButton clears the other buttons of the ID range from firstId to secondId, so firstId
  // has to be the lower one.
  return CheckRadioButton(dialog, firstId, secondId, unit == UI_UNIT_INCH ? secondId : firstId);
}

int uiMmInchUnitTxtCtr(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                       const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  const UiData* data = uiGetUiData(info->dialog);
  if (data != nullptr && uiIsShowMessage(message, lParam)) {
    const LONG ids[] = {row->controlId, 0};
    uiMmInchUpdateUnitTxt(info->dialog, data->displayUnit, ids, resource_get_hInstance());
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

int uiMmInchUnitRadioCtr(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  // The generic handler runs first and its result is kept, so the check mark set below is the last
  // word on the button's state.
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  UiData* data = uiGetUiData(info->dialog);
  const auto* pair = static_cast<const UiRadioTbl*>(param);
  if (data == nullptr || pair == nullptr || pair->count < 2) return 1;
  if (uiIsShowMessage(message, lParam)) {
    local_SetUnitRadio(info->dialog, data->displayUnit, pair->controlIds[0], pair->controlIds[1]);
  } else if (message == WM_COMMAND) {
    // Both buttons' rows use this handler, so the clicked ID in wParam decides the unit; anything
    // but the second ID means millimetres.
    uiData_SetDspUnit(data, LOWORD(wParam) == pair->controlIds[1] ? UI_UNIT_INCH : UI_UNIT_MM);
    // The unit has to be stored before this request, because the redisplay reads displayUnit.
    uiSetUpDateMsgInfo(info, TRUE, nullptr, row);
  }
  return result;
}

BOOL uiMakeMMInchLimitTxt(HWND dialog, LONG, DDMID id, LONG minimum, LONG maximum, SHORT unit, LPWSTR out,
                          int outChars) {
  if (out == nullptr || outChars < 1) return FALSE;
  if (unit == UI_UNIT_INCH) {
    minimum = uiMMToInchByDdmId(minimum, id);
    maximum = uiMMToInchByDdmId(maximum, id);
    PaperSizeUnit paperUnit{};
    if (qvLib_IsUsrDefPapSizeDdmId(id) && uiCom_GetPaperSizeUnit(uiGetUiData(dialog), &paperUnit) &&
        paperUnit.oneDecimal != 0) {
      // Rounds to the nearest ten after the conversion, with halves going up: 827 becomes 830 and
      // 824 becomes 820.
      minimum = (minimum + 5) / 10 * 10;
      maximum = (maximum + 5) / 10 * 10;
    }
  }
  LONG decimals = 0;
  // The result is not needed: for an item without a decimals rule, decimals stays 0 and the limits
  // appear as whole numbers.
  uiGetMmInchDotPos(id, unit, &decimals);
  return uiCom_MakeMmInchRangeString(resource_get_hInstance(), minimum, maximum, decimals, unit, out, outChars);
}

int uiMMInchLimitTxtCtr(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  const UiData* data = uiGetUiData(info->dialog);
  LONG minimum = 0, maximum = 0;
  // The dspCount test guards the read of dsp[0] below, and the limits are fetched only when the
  // label is about to be shown.
  if (data != nullptr && row->dspCount > 0 && uiIsShowMessage(message, lParam) &&
      uiGetMinMax(info, row, &minimum, &maximum)) {
    const DDMID id = row->dsp[0].ddmId;
    WCHAR range[kRangeChars] = {};
    WCHAR label[kLabelChars] = {};
    // The limits from uiGetMinMax go through uiCalcSetValue because uiMakeMMInchLimitTxt expects
    // them in stored form. The label is replaced only when both the range and the title could be
    // built; otherwise the control keeps its text.
    if (uiMakeMMInchLimitTxt(info->dialog, row->controlId, id, uiCalcSetValue(2, id, minimum),
                             uiCalcSetValue(2, id, maximum), data->displayUnit, range, kRangeChars) &&
        kvt::preview::uiDspCom_MakeDDDTitle(info->dialog, label, kLabelChars, id, row->accessKeyId, kRangeSuffix,
                                            range)) {
      SetDlgItemTextW(info->dialog, row->controlId, label);
    }
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}
