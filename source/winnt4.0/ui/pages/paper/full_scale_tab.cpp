/*
 * Runs the margin controls of the full-scale tab. A margin lives in three places: the control, the
 * devmode item of its side, and the current paper's entry in the userMargins table held by UiData.
 * uiImageableAreaInfo builds that table at WM_INITDIALOG and frees it on reset or apply, so the
 * other handlers depend on it in between. uiFll_PaperList sets item 0x720, which names the paper
 * whose margins the edits and spins show. A new value is checked against the imageable area before
 * it reaches the item, and the table entry is then read back from the item.
 */
#include "pages/paper/full_scale_tab.h"

#include "core/constraint/const_imageable_area.h"
#include "core/constraint/const_message.h"
#include "core/ui_services/ui_data.h"
#include "core/usersettings/paper_margin.h"
#include "core/util/resource_service.h"
#include "framework/button_control.h"
#include "framework/dispatch.h"
#include "framework/edit_control.h"
#include "framework/edit_units.h"
#include "framework/page_tables.h"
#include "framework/redisplay.h"
#include "framework/simple_controls.h"
#include "framework/ui_device_queries.h"
#include "framework/ui_message.h"
#include "framework/ui_numbers.h"
#include "framework/unit_text.h"
#include "pages/paper/margin_table.h"
#include "pages/paper/paper_common.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/user/user_messages.h"
#include "platform/win/memory.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// These ids also appear as literals in the row table of full_scale_rows.cpp, and the two have to
// agree.
constexpr DDMID kFullScaleTabFullScale = 0x183;
constexpr DDMID kFullScaleTabPrintArea = 0x17F;
constexpr DDMID kFullScaleTabMarginPaper = 0x720;
constexpr DDMID kFullScaleTabOrientation = 0x7;
constexpr UINT kFullScaleTabCaption = 265;
// Static texts that show the unit name. The closing 0 ends the list, because uiMmInchUpdateUnitTxt
// is given no count.
constexpr LONG kUnitTexts[] = {1668, 1678, 1683, 1688, 0};
constexpr int kFullScaleTabMessageChars = 512;
// Results of the margin checks; a plain 0 is kept for failures that have no message of their own.
constexpr int kFullScaleTabAccepted = 1, kFullScaleTabNoArea = -1, kFullScaleTabOutOfRange = -2;

// Null when the dialog has no UiData or no table is built; callers have to test for it.
UiImageableAreaInfo* FullScaleTabTableOf(const MsgInfo* info) {
  UiData* data = uiGetUiData(info->dialog);
  return data == nullptr ? nullptr : data->imageableArea;
}

// An item that cannot be read counts as off, which leaves the edits read-only and the spins
// disabled.
bool FullScaleOn(const MsgInfo* info) {
  LONG value = 0;
  return kvt::paper::ReadItem(info, kFullScaleTabFullScale, &value) && value == 1;
}

// The user margins of the paper item 0x720 names, or null.
UiPaperMargins* CurrentPaper(const MsgInfo* info, UiImageableAreaInfo* table) {
  LONG paper = 0;
  if (table == nullptr || !kvt::paper::ReadItem(info, kFullScaleTabMarginPaper, &paper)) return nullptr;
  return uiMgn_FindPaper(table->userMargins, static_cast<WORD>(paper));
}

// Null when the dialog has no rows or none with this id.
const UiControlTbl* RowOf(const MsgInfo* info, LONG controlId) {
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  if (!uiGetControlTblPtrAndNum(info->dialog, info->dialogNo, &rows, &count)) return nullptr;
  for (WORD i = 0; i < count; ++i) {
    if (rows[i].controlId == controlId) return &rows[i];
  }
  return nullptr;
}

// The spin row that shows the same item as an edit row.
const UiControlTbl* SpinOf(const MsgInfo* info, DDMID id) {
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  if (!uiGetControlTblPtrAndNum(info->dialog, info->dialogNo, &rows, &count)) return nullptr;
  for (WORD i = 0; i < count; ++i) {
    if (rows[i].type == UI_CTL_SPIN && rows[i].dspCount > 0 && rows[i].dsp[0].ddmId == id) return &rows[i];
  }
  return nullptr;
}

const UiEditInfo* EditOf(const void* param) {
  const auto* table = static_cast<const UiEditTbl*>(param);
  return table == nullptr ? nullptr : table->info;
}

// The devmode item of a side read back into the current paper's user margins.
void local_GetMarginEditFromDevMode(MsgInfo* info, DDMID id) {
  UiImageableAreaInfo* table = FullScaleTabTableOf(info);
  UiPaperMargins* paper = CurrentPaper(info, table);
  LONG value = 0;
  const int side = uiMgn_SideOfItem(id);
  if (paper != nullptr && side >= 0 && kvt::paper::ReadItem(info, id, &value)) paper->margins[side] = value;
}

// The imageable-area check of value on the side of id for the current paper.
int local_CheckImageableArea(MsgInfo* info, DDMID id, LONG value) {
  UiData* data = uiGetUiData(info->dialog);
  UiImageableAreaInfo* table = FullScaleTabTableOf(info);
  UiPaperMargins* paper = CurrentPaper(info, table);
  const int side = uiMgn_SideOfItem(id);
  if (data == nullptr || paper == nullptr || side < 0) return 0;
  const ConstContext ctx{data->ddd, info->devmode, info->printerData};
  const int checked = uiCnstIA_UICheckImageableArea(data, ctx, paper->margins, paper->paperId, side, value, FALSE);
  return checked == kIaFits ? kFullScaleTabAccepted : checked == kIaNoArea ? kFullScaleTabNoArea : 0;
}

// Value is in stored units and both limits are themselves allowed. The range comes first, so a
// value that breaks both rules is reported as out of range.
int local_MgnEdtCheckRange(MsgInfo* info, DDMID id, LONG value) {
  UiImageableAreaInfo* table = FullScaleTabTableOf(info);
  const int side = uiMgn_SideOfItem(id);
  if (table == nullptr || side < 0) return 0;
  if (value < table->minimum[side] || value > table->maximum[side]) return kFullScaleTabOutOfRange;
  return local_CheckImageableArea(info, id, value);
}

void FullScaleTabShowWarning(MsgInfo* info, UINT textId) {
  uiMsgWindow(info->dialog, kFullScaleTabCaption, nullptr, MB_OK | MB_ICONWARNING, static_cast<LONG>(textId), nullptr);
}

// 1 accepted (stored), -1 no printable area, -2 out of range, 0 failure; a refused value shows the
// stored one again with its message and the focus back in the edit.
int local_MgnEdtKillFocus(MsgInfo* info, const UiControlTbl* row, const UiEditInfo* edit) {
  HWND control = GetDlgItem(info->dialog, row->controlId);
  // A disabled or unchanged edit passes without a check, so leaving an untouched field cannot
  // raise a warning.
  if (control == nullptr || !IsWindowEnabled(control) || uiEditUnchangedNumber(info, row, edit)) return kFullScaleTabAccepted;
  const DDMID id = uiTab_GetNowFuncID(info->dialog, row);
  UiImageableAreaInfo* table = FullScaleTabTableOf(info);
  const int side = uiMgn_SideOfItem(id);
  if (table == nullptr || side < 0) return 0;
  LONG value = 0;
  // Starts as out of range so that text which is no valid number gets the range message as well.
  int result = kFullScaleTabOutOfRange;
  if (uiEditGetInputData(info, row, &value, nullptr, edit, TRUE) == UI_EDIT_VALID) {
    // The edit holds the displayed unit while the limits, the item and the table use the stored
    // one, so the conversion has to come before the check.
    uiEdit_ChangeMMorInch(info->dialog, UI_UNIT_TO_STORED, id, value, &value);
    result = local_MgnEdtCheckRange(info, id, value);
  }
  UiPaperMargins* paper = CurrentPaper(info, table);
  // The table entry follows only a successful write, so it never runs ahead of the item.
  if (result == kFullScaleTabAccepted && paper != nullptr && kvt::paper::WriteItem(info, id, DdmTypeI32, value)) {
    paper->margins[side] = value;
    uiSetUpDateMsgInfo(info, TRUE, nullptr, row);
  } else {
    // The value was fine but could not be written, or its paper was not found: the caller gets 0
    // and no warning appears.
    if (result == kFullScaleTabAccepted) result = 0;
    uiEditSetNowDataToControl(info, row, edit);
    if (result == kFullScaleTabNoArea) FullScaleTabShowWarning(info, UI_MSG_MARGIN_NO_AREA);
    if (result == kFullScaleTabOutOfRange) local_MgnErrMsg(info, row, table->minimum[side], table->maximum[side]);
    SetFocus(control);
  }
  local_GetMarginEditFromDevMode(info, id);
  return result;
}

// Activation and redisplay: the value the edit shows and whether it can be edited.
void ShowMargin(MsgInfo* info, const UiControlTbl* row) {
  UiImageableAreaInfo* table = FullScaleTabTableOf(info);
  const DDMID id = uiTab_GetNowFuncID(info->dialog, row);
  const int side = uiMgn_SideOfItem(id);
  UiPaperMargins* paper = CurrentPaper(info, table);
  if (table == nullptr || side < 0 || paper == nullptr) return;
  LONG value = 0;
  if (FullScaleOn(info)) {
    value = paper->margins[side];
  } else {
    LONG area = 0;
    const UiPaperMargins* model = uiMgn_FindPaper(table->modelPapers, paper->paperId);
    if (kvt::paper::ReadItem(info, kFullScaleTabPrintArea, &area) && area == 1) {
      value = table->zeros[side];
    } else if (model != nullptr) {
      value = model->margins[side];
    }
  }
  kvt::paper::WriteItem(info, id, DdmTypeI32, value);
  uiGetDmIdData(info, row);
  // The spin shares the edit's item and would otherwise keep its old value after the write above.
  if (const UiControlTbl* spin = SpinOf(info, id)) uiGetDmIdData(info, spin);
}

// After the generic handler has shown the value: enabled, and read-only unless full-scale is on.
void SetEditable(const MsgInfo* info, const UiControlTbl* row) {
  HWND control = GetDlgItem(info->dialog, row->controlId);
  EnableWindow(control, TRUE);
  SendMessageW(control, EM_SETREADONLY, FullScaleOn(info) ? FALSE : TRUE, 0);
}

}  // namespace

// Turns a whole number of tenths (decimals 1) or hundredths (any other value) into text: 254 gives
// "25.4" with 1 and "2.54" with 2.
std::u16string local_MgnLimitText(LONG value, LONG decimals) {
  const LONG divisor = decimals == 1 ? 10 : 100;
  char text[32] = {};
  const long long whole = static_cast<long long>(value) / divisor;
  const long long part = std::llabs(static_cast<long long>(value) % divisor);
  // Integer division drops the sign when the whole part is 0: -5 in tenths gives whole 0 and part
  // 5, so the minus is added here for "-0.5". For -123 in hundredths, whole is -1 and already
  // prints it.
  const char* sign = value < 0 && whole == 0 ? "-" : "";
  std::snprintf(text, sizeof text, decimals == 1 ? "%s%lld.%01lld" : "%s%lld.%02lld", sign, whole, part);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Takes the limits in stored units and converts them when inches are displayed, so the message
// matches what the edit shows. Without UiData, an item or an item name it returns with no message.
void local_MgnErrMsg(MsgInfo* info, const UiControlTbl* row, LONG minimum, LONG maximum) {
  UiData* data = uiGetUiData(info->dialog);
  const DDMID id = uiTab_GetNowFuncID(info->dialog, row);
  if (data == nullptr || id == 0) return;
  const SHORT unit = data->displayUnit;
  if (unit == UI_UNIT_INCH) {
    minimum = uiMMToInchByDdmId(minimum, id);
    maximum = uiMMToInchByDdmId(maximum, id);
  }
  LONG decimals = 1;
  uiGetMmInchDotPos(id, unit, &decimals);
  PaperSizeUnit paperUnit{};
  uiCom_GetPaperSizeUnit(data, &paperUnit);
  const ConstContext ctx{data->ddd, info->devmode, info->printerData};
  LPWSTR name = nullptr;
  if (!CnsMkMsg_MakeFunctionItemName(FALSE, resource_get_hInstance(), ctx, &name, id, nullptr, &paperUnit)) return;
  const std::u16string low = local_MgnLimitText(minimum, decimals), high = local_MgnLimitText(maximum, decimals);
  LPWSTR text = nullptr;
  if (uiMakeMsg(nullptr, &text, kFullScaleTabMessageChars, UI_MSG_MARGIN_RANGE, static_cast<LPCWSTR>(name), low.c_str(),
                high.c_str())) {
    uiMsgWindow(info->dialog, kFullScaleTabCaption, nullptr, MB_OK | MB_ICONWARNING, UI_MSG_NO_STRING, text);
    // The message text and the item name are separate global blocks owned here; the name is
    // released even when no text could be made.
    GlobalFree(text);
  }
  GlobalFree(name);
}

// Returns 0 on success and 1 when the table or the unit texts cannot be set up at WM_INITDIALOG.
int uiImageableAreaInfo(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl*, const void*) {
  if (info == nullptr) return 0;
  UiData* data = uiGetUiData(info->dialog);
  const UINT code = uiNotifyCode(message, lParam);
  if (message == WM_INITDIALOG) {
    const bool built = local_InitImageableAreaInfo(info, RowOf(info, 1666), kFullScaleTabMarginPaper);
    const bool units = data != nullptr &&
                       uiMmInchUpdateUnitTxt(info->dialog, data->displayUnit, kUnitTexts, resource_get_hInstance());
    return built && units ? 0 : 1;
  }
  // Apply reaches this point only after uiDlgFll_Apply has stored the margins; freeing earlier
  // would lose them.
  if (code == static_cast<UINT>(PSN_RESET) || code == static_cast<UINT>(PSN_APPLY)) local_FreeImageableAreaInfo(data);
  if (code == static_cast<UINT>(PSN_SETACTIVE) && data != nullptr) {
    // The unit is kept in UiData, not in this tab, so the texts are set again each time the tab
    // becomes active.
    uiMmInchUpdateUnitTxt(info->dialog, data->displayUnit, kUnitTexts, resource_get_hInstance());
  }
  return 0;
}

// On activation the list moves to the paper in item 0x8, after the generic handler has run.
// Returns 1 when there is no table, the item cannot be read or the paper is not in userMargins.
int uiFll_PaperList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  if (uiNotifyCode(message, lParam) != static_cast<UINT>(PSN_SETACTIVE)) return result;
  UiImageableAreaInfo* table = FullScaleTabTableOf(info);
  LONG paper = 0;
  if (table == nullptr || !kvt::paper::ReadItem(info, 0x8, &paper)) return 1;
  for (size_t i = 0; i < table->userMargins.size(); ++i) {
    if (table->userMargins[i].paperId != static_cast<WORD>(paper)) continue;
    // The table index serves as the list index, which holds only while both have the same order.
    SendMessageW(GetDlgItem(info->dialog, row->controlId), LB_SETCURSEL, i, 0);
    // The edits find their paper through this item, so it must be set before they show their
    // margins.
    kvt::paper::WriteItem(info, kFullScaleTabMarginPaper, DdmTypeU16, paper);
    uiGetDmIdData(info, row);
    return result;
  }
  return 1;
}

int uiFll_MarginEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param) {
  const UiEditInfo* edit = EditOf(param);
  if (info == nullptr || row == nullptr || edit == nullptr) return 0;
  const UINT code = uiNotifyCode(message, lParam);
  if (uiIsShowMessage(message, lParam)) {
    // Must run before the generic handler, which shows the value that this call puts into the
    // item.
    ShowMargin(info, row);
    const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
    SetEditable(info, row);
    return result;
  }
  const bool killFocus = message == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS;
  const bool killActive = code == static_cast<UINT>(PSN_KILLACTIVE);
  if (!killFocus && !killActive && message != UIMSG_OKCHECK) {
    return uiCallCommonHandler(info, message, wParam, lParam, row, param);
  }
  const UiEditKeepData* keep = uiEditGetKeepData(info->dialog, row->controlId);
  int result = 0;
  // Values shown with full-scale off are not the user's input and are not checked. While a spin is
  // at work a loss of focus is ignored too, but UIMSG_OKCHECK checks regardless.
  if (FullScaleOn(info) && (message == UIMSG_OKCHECK || keep == nullptr || keep->spinning == 0)) {
    result = local_MgnEdtKillFocus(info, row, edit) == kFullScaleTabAccepted ? 0 : 1;
  }
  if (killActive) uiEditFreeCtlData(info, row);
  return result;
}

// Checks the new position before the generic handler may take it, and puts the previous value back
// if the area check refuses it.
int uiFll_MarginSpin(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param) {
  if (info == nullptr || row == nullptr || row->dspCount == 0) return 0;
  const DDMID id = row->dsp[0].ddmId;
  if (uiIsShowMessage(message, lParam)) {
    const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
    EnableWindow(GetDlgItem(info->dialog, row->controlId), FullScaleOn(info) ? TRUE : FALSE);
    return result;
  }
  if (message != WM_VSCROLL) return uiCallCommonHandler(info, message, wParam, lParam, row, param);
  HWND spin = GetDlgItem(info->dialog, row->controlId);
  HWND buddy = reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0));
  UiEditKeepData* keep = buddy == nullptr ? nullptr : uiEditGetKeepData(info->dialog, GetDlgCtrlID(buddy));
  // The warning box can take the focus from the edit; the flag stops the resulting EN_KILLFOCUS
  // from starting a second check. It has to be cleared again on both outcomes, or later edits
  // would go unchecked on leaving.
  if (keep != nullptr) keep->spinning = 1;
  LONG previous = 0;
  // Read before the generic handler runs, since that may replace the item's value.
  kvt::paper::ReadItem(info, id, &previous);
  const auto position = static_cast<LONG>(SendMessageW(spin, UDM_GETPOS32, 0, 0));
  const int checked = local_CheckImageableArea(info, id, position);
  int result = 0;
  if (checked == kFullScaleTabAccepted) {
    result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  } else {
    SendMessageW(spin, UDM_SETPOS32, 0, previous);
    if (checked == kFullScaleTabNoArea) FullScaleTabShowWarning(info, UI_MSG_MARGIN_NO_AREA);
  }
  if (keep != nullptr) keep->spinning = 0;
  local_GetMarginEditFromDevMode(info, id);
  return result;
}

int uiPaperMarginUnitRadio(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                           const void* param) {
  if (info == nullptr) return 0;
  // Runs first so that the unit texts below are drawn from the newly chosen displayUnit.
  const int result = uiMmInchUnitRadioCtr(info, message, wParam, lParam, row, param);
  const UiData* data = uiGetUiData(info->dialog);
  if ((message == WM_COMMAND || message == UIMSG_REDISPLAY) &&
      (data == nullptr ||
       !uiMmInchUpdateUnitTxt(info->dialog, data->displayUnit, kUnitTexts, resource_get_hInstance()))) {
    return 1;
  }
  return result;
}

// Returns 0 with *iconId set, or 1 with it untouched for an unknown control or an orientation
// other than 1 and 2. Control 1662 with orientation 2 gives icon 881.
int uiFll_GetSpaceIconID(MsgInfo* info, DDMID, LONG controlId, UINT* iconId) {
  // Portrait and landscape icon of each side control.
  static constexpr struct {
    LONG controlId;
    UINT portrait, landscape;
  } kIcons[] = {{1661, 876, 900}, {1662, 882, 881}, {1663, 884, 883}, {1664, 880, 879}};
  LONG orientation = 0;
  if (iconId == nullptr || !kvt::paper::ReadItem(info, kFullScaleTabOrientation, &orientation)) return 1;
  for (const auto& icon : kIcons) {
    if (icon.controlId != controlId) continue;
    if (orientation != 1 && orientation != 2) return 1;
    *iconId = orientation == 1 ? icon.portrait : icon.landscape;
    return 0;
  }
  return 1;
}

int uiFll_SpaceIcon(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void*) {
  return uiCom_DrawIconByUiSetting(info, message, wParam, lParam, row, uiFll_GetSpaceIconID);
}

// Resets the margins of every paper in the table, not just the one selected. The defaultsPressed
// flag stays in the table for the store on Apply, where the previously stored margins are deleted
// first.
int uiFll_Default(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param) {
  if (info == nullptr) return 0;
  const int result = uiButton(info, message, wParam, lParam, row, param);
  UiImageableAreaInfo* table = FullScaleTabTableOf(info);
  if (message == WM_COMMAND && table != nullptr) {
    table->defaultsPressed = TRUE;
    for (UiPaperMargins& entry : table->userMargins) {
      for (int side = 0; side < UI_MARGIN_SIDES; ++side) entry.margins[side] = table->defaults[side];
    }
  }
  return result;
}
