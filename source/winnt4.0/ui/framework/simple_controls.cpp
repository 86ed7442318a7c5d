/*
 * Runs the simple controls of the pages: check boxes, radio buttons, scroll bars, trackbars,
 * up-downs and texts. The row handlers work in two directions. A show message, that is a redisplay
 * or PSN_SETACTIVE, brings the stored value and the constraint action to the control. User input
 * is turned into a stored value and handed to uiSetRowValue, which starts the update after a
 * store. When the value is not stored, the control is set again from the settings so that it does
 * not go on showing the refused input.
 */
#include "framework/simple_controls.h"

#include "core/fields/cdm_helpers.h"
#include "core/ui_services/ui_services.h"
#include "core/util/resource_service.h"
#include "framework/change_cycle.h"
#include "framework/control_common.h"
#include "framework/control_values.h"
#include "framework/dispatch.h"
#include "framework/edit_control.h"
#include "framework/page_tables.h"
#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/propsheet.h"
#include "platform/user/user_messages.h"
#include "platform/win/memory.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int kStringChars = 256;

// Under these actions a bar's position is not set, and a radio button gets a display state of its
// own.
bool Hidden(SHORT action) { return action == 1 || action == 6; }

// The shown item's value as a number of its type, and its range; false when either is missing.
bool ValueAndRange(MsgInfo* info, const UiControlTbl* row, LONG* value, LONG* minimum, LONG* maximum) {
  UiDmData* data = uiGetNowDmData(info->dialog, row);
  if (data == nullptr || !uiGetMinMax(info, row, minimum, maximum)) return false;
  *value = cdmDmConvertLONG(data->type, &data->value);
  return true;
}

// With scaling 1 the control works in display units: mode 2 of uiCalcSetValue turns a stored value
// into a shown one, and mode 1 in SimpleControlsStored turns it back. Any other scaling leaves the
// number as it is.
LONG Shown(DDMID id, LONG value, DWORD scaling) { return scaling == 1 ? uiCalcSetValue(2, id, value) : value; }
LONG SimpleControlsStored(DDMID id, LONG value, DWORD scaling) { return scaling == 1 ? uiCalcSetValue(1, id, value) : value; }

// --- Check box ---------------------------------------------------------------------------------

BOOL uiCheckBoxDspApply(MsgInfo* info, const UiControlTbl* row) {
  if (uiHideWithoutChoices(info->dialog, row)) return FALSE;
  CheckDlgButton(info->dialog, row->controlId, uiCheckBoxState(uiTabGetDspSelItemPosByShowPos(info->dialog, row)));
  SHORT action = 0;
  return uiCheckFuncConst(info->dialog, row, &action);
}

int uiCheckBoxCommand(MsgInfo* info, const UiControlTbl* row) {
  const CdmSelectItemInfo* select = uiGetNowSelInfo(info->dialog, row);
  if (select == nullptr) return 1;
  // The check state only selects a position among the item's choices; what gets stored is the
  // device data of that choice, not 0 or 1.
  const LONG position = uiCheckBoxPosition(IsDlgButtonChecked(info->dialog, row->controlId));
  const int result = uiSetRowValue(info, row, static_cast<LONG>(cdmGetSelectItemDevData(select, position)));
  // The box already shows the new state, so a value that was not stored has to be taken back on
  // screen.
  if (result == UI_SET_NOT_STORED) uiCheckBoxDspApply(info, row);
  return result == UI_SET_ERROR ? 1 : 0;
}

// --- Radio -------------------------------------------------------------------------------------

LONG RadioPosition(const UiRadioTbl* table, LONG controlId) {
  // The table lists the buttons in the order of the item's choices: the third ID, index 2, stands
  // for choice 2. An ID outside the table gives -1.
  for (DWORD i = 0; i < table->count; ++i) {
    if (table->controlIds[i] == controlId) return static_cast<LONG>(i);
  }
  return -1;
}

// Checks the button of the selected position (this row's, or every button of the group), gives this
// row's button the item's state and hides or disables the buttons of disallowed choices.
BOOL uiRadioDspApply(MsgInfo* info, const UiControlTbl* row, const UiRadioTbl* table, bool wholeGroup) {
  if (uiHideWithoutChoices(info->dialog, row)) return FALSE;
  const LONG selected = uiTabGetDspSelItemPosByShowPos(info->dialog, row);
  for (DWORD i = 0; i < table->count; ++i) {
    // On a show message each row sets just its own button. The whole group is set only after a
    // refused click, when both the clicked button and the one selected before have to change.
    if (!wholeGroup && table->controlIds[i] != row->controlId) continue;
    CheckDlgButton(info->dialog, table->controlIds[i],
                   static_cast<LONG>(i) == selected ? BST_CHECKED : BST_UNCHECKED);
  }
  SHORT action = 0;
  const BOOL shown = uiCheckFuncConst(info->dialog, row, &action);
  const DDMID id = uiTab_GetNowFuncID(info->dialog, row);
  for (DWORD i = 0; i < table->count; ++i) {
    SHORT choiceAction = 0;
    // This follows uiCheckFuncConst, so the action of a single choice has the last word over the
    // state of the item. Choices with other actions keep what the item gave them.
    if (uiTabGetItemConstAction(info->dialog, id, static_cast<LONG>(i), &choiceAction, nullptr) &&
        Hidden(choiceAction)) {
      uiUpdateDisplayByConstAction(GetDlgItem(info->dialog, table->controlIds[i]), choiceAction);
    }
  }
  return shown;
}

int uiRadioCommand(MsgInfo* info, const UiControlTbl* row, const UiRadioTbl* table) {
  // A command from a button that is not checked makes no choice, so nothing is stored.
  if (IsDlgButtonChecked(info->dialog, row->controlId) != BST_CHECKED) return 0;
  const CdmSelectItemInfo* select = uiGetNowSelInfo(info->dialog, row);
  const LONG position = RadioPosition(table, row->controlId);
  // The position comes from the button table, which may be longer than the item's list of choices,
  // so it is checked before the list is read.
  if (select == nullptr || position < 0 || position >= cdmGetSelectItemNum(select)) return 1;
  const int result = uiSetRowValue(info, row, static_cast<LONG>(cdmGetSelectItemDevData(select, position)));
  if (result == UI_SET_NOT_STORED) uiRadioDspApply(info, row, table, true);
  return result == UI_SET_STORED || result == UI_SET_UNCHANGED ? 0 : 1;
}

// --- Scroll bar --------------------------------------------------------------------------------

void uiScrollInit(MsgInfo* info, const UiControlTbl* row) {
  LONG minimum = 0, maximum = 0;
  if (!uiGetMinMax(info, row, &minimum, &maximum)) return;
  HWND bar = GetDlgItem(info->dialog, row->controlId);
  // A range that begins below zero is moved to begin at 0. uiScrollUpdate sends the position
  // through the same uiScrollPosition, so range and position have to be changed together.
  if (minimum < 0) {
    SetScrollRange(bar, SB_CTL, 0, uiScrollPosition(maximum, minimum), TRUE);
  } else {
    SetScrollRange(bar, SB_CTL, minimum, maximum, TRUE);
  }
}

void uiScrollUpdate(MsgInfo* info, const UiControlTbl* row) {
  if (uiHideWithoutChoices(info->dialog, row)) return;
  SHORT action = 0;
  uiCheckFuncConst(info->dialog, row, &action);
  LONG value = 0, minimum = 0, maximum = 0;
  if (Hidden(action) || !ValueAndRange(info, row, &value, &minimum, &maximum)) return;
  SetScrollPos(GetDlgItem(info->dialog, row->controlId), SB_CTL, uiScrollPosition(value, minimum), TRUE);
}

int uiScrollVHscroll(MsgInfo* info, WPARAM wParam, const UiControlTbl* row, const UiScrollTbl* table) {
  LONG value = 0, minimum = 0, maximum = 0, next = 0;
  if (!ValueAndRange(info, row, &value, &minimum, &maximum)) return 0;
  // The message carries the thumb position in 16 bits; reading it as signed keeps negative
  // positions intact.
  const auto thumb = static_cast<SHORT>(HIWORD(wParam));
  if (!uiScrollNewValue(LOWORD(wParam), table->direction, value, minimum, maximum, table->pageStep, thumb, &next)) {
    return 0;
  }
  if (uiSetRowValue(info, row, next) == UI_SET_NOT_STORED) uiScrollUpdate(info, row);
  return 1;
}

// --- Trackbar ----------------------------------------------------------------------------------

void uiSliderInit(MsgInfo* info, const UiControlTbl* row, const UiSldTbl* table) {
  LONG minimum = 0, maximum = 0;
  if (!uiGetMinMax(info, row, &minimum, &maximum)) return;
  const DDMID id = uiTab_GetNowFuncID(info->dialog, row);
  HWND bar = GetDlgItem(info->dialog, row->controlId);
  // Redrawing is left to the second message, so the trackbar is drawn once with both ends in
  // place.
  SendMessageW(bar, TBM_SETRANGEMIN, FALSE, Shown(id, minimum, table->scaling));
  SendMessageW(bar, TBM_SETRANGEMAX, TRUE, Shown(id, maximum, table->scaling));
  SendMessageW(bar, TBM_SETPAGESIZE, 0, table->pageSize);
  if (table->tickFrequency != 0) SendMessageW(bar, TBM_SETTICFREQ, table->tickFrequency, 0);
}

void uiSliderUpdate(MsgInfo* info, const UiControlTbl* row, const UiSldTbl* table) {
  if (uiHideWithoutChoices(info->dialog, row)) return;
  SHORT action = 0;
  uiCheckFuncConst(info->dialog, row, &action);
  UiDmData* data = uiGetNowDmData(info->dialog, row);
  if (Hidden(action) || data == nullptr) return;
  const LONG value = Shown(data->ddmId, cdmDmConvertLONG(data->type, &data->value), table->scaling);
  SendMessageW(GetDlgItem(info->dialog, row->controlId), TBM_SETPOS, TRUE, value);
}

int uiSliderSetData(MsgInfo* info, WPARAM wParam, const UiControlTbl* row, const UiSldTbl* table) {
  // Codes the trackbar does not act on are answered with 1 before anything is read or stored.
  if (!uiSliderTakesCode(LOWORD(wParam))) return 1;
  const DDMID id = uiTab_GetNowFuncID(info->dialog, row);
  // Only the thumb codes carry a position in wParam, so the trackbar itself is asked for the place
  // it has moved to.
  const auto position = static_cast<LONG>(SendMessageW(GetDlgItem(info->dialog, row->controlId), TBM_GETPOS, 0, 0));
  const int result = uiSetRowValue(info, row, SimpleControlsStored(id, position, table->scaling));
  if (result == UI_SET_NOT_STORED) uiSliderUpdate(info, row, table);
  return result == UI_SET_ERROR ? 1 : 0;
}

// --- Up-down with its buddy edit ---------------------------------------------------------------

bool ShownRange(MsgInfo* info, const UiControlTbl* row, DWORD scaling, LONG* minimum, LONG* maximum) {
  if (!uiGetMinMax(info, row, minimum, maximum)) return false;
  const DDMID id = uiTab_GetNowFuncID(info->dialog, row);
  *minimum = Shown(id, *minimum, scaling);
  *maximum = Shown(id, *maximum, scaling);
  // The conversion to display units may turn the two ends round; the range is handed on with the
  // lower end first.
  if (*minimum > *maximum) std::swap(*minimum, *maximum);
  return true;
}

void uiSpinInit(MsgInfo* info, const UiControlTbl* row, const UiSpinTbl* table) {
  LONG minimum = 0, maximum = 0;
  if (ShownRange(info, row, table->scaling, &minimum, &maximum)) {
    uiSpinSetRange(GetDlgItem(info->dialog, row->controlId), minimum, maximum);
  }
}

void uiSpinUpdate(MsgInfo* info, const UiControlTbl* row, const UiSpinTbl* table) {
  if (uiHideWithoutChoices(info->dialog, row)) return;
  UiDmData* data = uiGetNowDmData(info->dialog, row);
  if (data != nullptr) {
    // The position is set before the action is looked at, so unlike the bars a hidden up-down also
    // holds the current value. uiSpin_GetVscrollData needs that, as it measures a step from the
    // shown value.
    const LONG value = Shown(data->ddmId, cdmDmConvertLONG(data->type, &data->value), table->scaling);
    uiSpinSetPos(GetDlgItem(info->dialog, row->controlId), value);
  }
  SHORT action = 0;
  uiCheckFuncConst(info->dialog, row, &action);
}

// The up-down control's step from the stored value, or from a valid value typed in the buddy edit
// and not yet confirmed; the new value in stored form, false when nothing is to change.
bool uiSpin_GetVscrollData(MsgInfo* info, WPARAM wParam, const UiControlTbl* row, const UiControlTbl* buddy,
                           const UiSpinTbl* table, LONG* newValue) {
  UiDmData* data = uiGetNowDmData(info->dialog, row);
  // The parameter is read as a UiEditTbl, so the buddy must be an edit row; uiSpinVscroll finds it
  // with UI_CTL_EDIT.
  const auto* edit = buddy == nullptr ? nullptr : static_cast<const UiEditTbl*>(buddy->param);
  LONG minimum = 0, maximum = 0;
  if (data == nullptr || edit == nullptr || edit->info == nullptr || !uiGetMinMax(info, row, &minimum, &maximum)) {
    return false;
  }
  const DDMID id = data->ddmId;
  const LONG shown = Shown(id, cdmDmConvertLONG(data->type, &data->value), table->scaling);
  const LONG position = uiSpinScrollPos(GetDlgItem(info->dialog, row->controlId), wParam);
  // The up-down has already moved, and its distance from the shown stored value is the step. No
  // distance means nothing to store.
  if (position == shown) return false;
  HWND editWindow = GetDlgItem(info->dialog, buddy->controlId);
  SetFocus(editWindow);
  LONG typed = 0;
  LONG base = shown;
  if (uiEditGetInputData(info, buddy, &typed, nullptr, edit->info, TRUE) == UI_EDIT_VALID) {
    // The bounds are in stored units, so the typed value is converted before the test. Outside
    // them the typed text is ignored and the step starts from the stored value.
    const LONG stored = SimpleControlsStored(id, typed, table->scaling);
    if (stored >= minimum && stored <= maximum) base = typed;
  }
  // With 100 shown, the up-down at 101 and 150 typed, the step of 1 is taken from 150 and not from
  // 100. No limits are given here because the result is in display units; the clamp after the
  // conversion keeps it in range.
  const LONG step = uiSpinStepFrom(base, position, shown, INT32_MIN, INT32_MAX);
  *newValue = std::clamp(SimpleControlsStored(id, step, table->scaling), minimum, maximum);
  return true;
}

int uiSpinVscroll(MsgInfo* info, WPARAM wParam, const UiControlTbl* row, const UiSpinTbl* table) {
  const UiControlTbl* buddy = uiGetSameControlTbl(info, info->dialog, row, UI_CTL_EDIT);
  HWND editWindow = buddy == nullptr ? nullptr : GetDlgItem(info->dialog, buddy->controlId);
  // Without a buddy edit, or with a read-only one, the arrows store nothing.
  if (editWindow == nullptr || (GetWindowLongW(editWindow, GWL_STYLE) & ES_READONLY) != 0) return 0;
  UiEditKeepData* keep = uiEditGetKeepData(info->dialog, buddy->controlId);
  // The flag is up while the step is worked out and stored, which covers the focus change and the
  // update that follows a store. It must come down again on every path.
  if (keep != nullptr) keep->spinning = 1;
  LONG value = 0;
  int result = UI_SET_UNCHANGED;
  if (uiSpin_GetVscrollData(info, wParam, row, buddy, table, &value)) result = uiSetRowValue(info, row, value);
  if (keep != nullptr) keep->spinning = 0;
  // An unchanged value needs this as well: the up-down may have moved and the edit may hold
  // unconfirmed text, so both are set back. After a store the update takes care of them.
  if (result != UI_SET_STORED) {
    uiSpinUpdate(info, row, table);
    const auto* edit = static_cast<const UiEditTbl*>(buddy->param);
    if (edit != nullptr && edit->info != nullptr) uiEditSetNowDataToControl(info, buddy, edit->info);
  }
  return result == UI_SET_ERROR ? 1 : 0;
}

// --- Texts -------------------------------------------------------------------------------------

std::u16string CurrentChoiceName(MsgInfo* info, const UiControlTbl* row, LONG position) {
  // A missing name becomes an empty text, so the callers can use the result without a null test.
  LPCWSTR name = cdmGetSelectItemName(uiGetNowSelInfo(info->dialog, row), position);
  return name == nullptr ? std::u16string() : std::u16string(name);
}

BOOL uiStaticTextSet(MsgInfo* info, const UiControlTbl* row, const UiTextParam* param) {
  if (uiHideWithoutChoices(info->dialog, row)) return FALSE;
  // A source that matches neither branch, such as UI_TEXT_CUSTOM, leaves the text alone and only
  // the control's state is updated.
  if (param->source == UI_TEXT_CHOICE_NAME) {
    const std::u16string name = CurrentChoiceName(info, row, uiTabGetDspSelItemPosByShowPos(info->dialog, row));
    SetDlgItemTextW(info->dialog, row->controlId, name.c_str());
  } else if (param->source == UI_TEXT_STRING) {
    // There is room for 256 characters and the terminator; LoadStringW cuts a longer string, and a
    // missing one leaves the text empty.
    WCHAR text[kStringChars + 1] = {};
    LoadStringW(resource_get_hInstance(), static_cast<UINT>(param->stringId), text, kStringChars + 1);
    SetDlgItemTextW(info->dialog, row->controlId, text);
  }
  SHORT action = 0;
  return uiCheckFuncConst(info->dialog, row, &action);
}

BOOL uiHelpTextSet(MsgInfo* info, const UiControlTbl* row, const UiHelpTextParam* param) {
  // The row's shown entry is adjusted to the other control first, because the item, the position
  // and the name below are all read through it.
  if (param != nullptr && param->otherControlId != UI_ID_NONE) {
    uiTabChangedDspInfoTblPosByOtherCtlId(info->dialog, nullptr, row, info->dialogNo, param->otherControlId);
  }
  const CdmSelectItemInfo* select = uiGetNowSelInfo(info->dialog, row);
  // An input item has no selected choice, so the name at position 0 is used.
  const LONG position =
      cdmGetSelMethod(select) == kSelectInput ? 0 : uiTabGetDspSelItemPosByShowPos(info->dialog, row);
  const std::u16string name = CurrentChoiceName(info, row, position);
  SetDlgItemTextW(info->dialog, row->controlId, uiHelpTextOf(name.c_str()));
  SHORT action = 0;
  return uiCheckFuncConst(info->dialog, row, &action);
}

}  // namespace

const UiScrollTbl ScrollTbl = {UI_SCROLL_TOWARD_MAXIMUM, 20, 0};
const UiScrollTbl LCCScrollTbl = {UI_SCROLL_TOWARD_MAXIMUM, 20, 0};
const UiSldTbl SldTblAngle = {15, 45, 1};
// With 1 the up-down works in display units through Shown; with 0 it uses the stored numbers
// directly.
const UiSpinTbl SpinTblClb = {1}, SpinTblEspAngle = {1}, SpinTblMgn = {1}, SpinTblAppZoom = {0},
                SpinTblPaperMargin = {0}, SpinTblPrpPrintPosition = {0}, SpinTbl_Common = {0};
const UiTextParam Text_OriginHelp = {UI_TEXT_STRING, 5045}, Text_OriginHelp2 = {UI_TEXT_STRING, 5045},
                  Text_PrintAreaHelp = {UI_TEXT_STRING, 5046}, TextGuaranteeHelp = {UI_TEXT_STRING, 463},
                  TxtConst_Com = {UI_TEXT_CUSTOM, 0};
const UiHelpTextParam HelpStrDtlHelp = {3300}, HelpStrGrpHelp = {1224};

UINT uiNotifyCode(UINT message, LPARAM lParam) {
  // lParam may be read as NMHDR only for WM_NOTIFY; a redisplay, for one, passes the list of
  // changed items there.
  if (message != WM_NOTIFY || lParam == 0) return 0;
  return reinterpret_cast<const NMHDR*>(lParam)->code;
}

BOOL uiIsShowMessage(UINT message, LPARAM lParam) {
  return message == UIMSG_REDISPLAY || uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_SETACTIVE);
}

int uiSetRowValue(MsgInfo* info, const UiControlTbl* row, LONG value, WORD method) {
  // The cast through DWORD keeps a negative number from being sign-extended in a 64-bit slot: -1
  // becomes 0xFFFFFFFF with the upper half 0.
  return uiSetRowSlot(info, row, static_cast<ULONG_PTR>(static_cast<DWORD>(value)), method);
}

int uiSetRowSlot(MsgInfo* info, const UiControlTbl* row, ULONG_PTR slot, WORD method) {
  UiDmData* current = uiGetNowDmData(info->dialog, row);
  if (current == nullptr) return UI_SET_ERROR;
  DDMID* changed = nullptr;
  const int result =
      uiSetRightDataByMethod(info, row, current, current->type, uiDmValuePtr(current->type, &slot), &changed, method);
  // The list of changed items comes back allocated. After a store it is handed on to
  // uiSetUpDateMsgInfo and not touched here again; in every other case it is freed here.
  if (result == UI_SET_STORED) {
    uiSetUpDateMsgInfo(info, TRUE, changed, row);
  } else if (changed != nullptr) {
    GlobalFree(changed);
  }
  return result;
}

int uiCheckBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void*) {
  if (info == nullptr || row == nullptr || info->dialog == nullptr) return 0;
  if (uiIsShowMessage(message, lParam)) {
    uiCheckBoxDspApply(info, row);
    return 0;
  }
  if (message != WM_COMMAND) return 0;
  // Notifications other than a click are answered with 1 and store nothing.
  if (HIWORD(wParam) != BN_CLICKED) return 1;
  return uiCheckBoxCommand(info, row);
}

int uiRadio(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl* row, const void* param) {
  const auto* table = static_cast<const UiRadioTbl*>(param);
  if (info == nullptr || row == nullptr || info->dialog == nullptr || table == nullptr) return 0;
  if (uiIsShowMessage(message, lParam)) {
    uiRadioDspApply(info, row, table, false);
    return 0;
  }
  return message == WM_COMMAND ? uiRadioCommand(info, row, table) : 0;
}

int uiScroll(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param) {
  const auto* table = static_cast<const UiScrollTbl*>(param);
  if (info == nullptr || row == nullptr || info->dialog == nullptr || table == nullptr) return 0;
  // Activation runs on into the update below. The range has to be set first, because the scroll
  // bar limits a position to the range it has at that moment.
  if (uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_SETACTIVE)) uiScrollInit(info, row);
  if (uiIsShowMessage(message, lParam)) {
    uiScrollUpdate(info, row);
    return 0;
  }
  // uiScrollVHscroll answers 1 for a scroll it acted on, while the row handlers use 0 for success,
  // so the result is turned round.
  if (message == WM_HSCROLL || message == WM_VSCROLL) return uiScrollVHscroll(info, wParam, row, table) ? 0 : 1;
  return 0;
}

int uiSlider(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param) {
  const auto* table = static_cast<const UiSldTbl*>(param);
  if (info == nullptr || row == nullptr || info->dialog == nullptr || table == nullptr) return 0;
  // The range is set only at activation; a redisplay moves the position within the range set last.
  if (uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_SETACTIVE)) uiSliderInit(info, row, table);
  if (uiIsShowMessage(message, lParam)) {
    uiSliderUpdate(info, row, table);
    return 0;
  }
  if (message == WM_HSCROLL || message == WM_VSCROLL) return uiSliderSetData(info, wParam, row, table);
  return 0;
}

int uiSpin(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param) {
  const auto* table = static_cast<const UiSpinTbl*>(param);
  if (info == nullptr || row == nullptr || info->dialog == nullptr || table == nullptr) return 0;
  // As with the bars, the range is in place before the update sets the position.
  if (uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_SETACTIVE)) uiSpinInit(info, row, table);
  if (uiIsShowMessage(message, lParam)) {
    uiSpinUpdate(info, row, table);
    return 0;
  }
  return message == WM_VSCROLL ? uiSpinVscroll(info, wParam, row, table) : 0;
}

int uiStaticText(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl* row, const void* param) {
  const auto* text = static_cast<const UiTextParam*>(param);
  if (info == nullptr || row == nullptr || info->dialog == nullptr || !uiIsShowMessage(message, lParam)) return 0;
  // A row without a parameter shows the name of its selected choice.
  static constexpr UiTextParam kChoiceName = {UI_TEXT_CHOICE_NAME, 0};
  uiStaticTextSet(info, row, text != nullptr ? text : &kChoiceName);
  return 0;
}

int uiHelpText(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl* row, const void* param) {
  if (info == nullptr || row == nullptr || info->dialog == nullptr || !uiIsShowMessage(message, lParam)) return 0;
  // A null parameter is allowed; the help text then follows the row's own shown entry.
  uiHelpTextSet(info, row, static_cast<const UiHelpTextParam*>(param));
  return 0;
}

int uiCtDmy(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl* row, const void*) {
  if (info == nullptr || row == nullptr || info->dialog == nullptr || !uiIsShowMessage(message, lParam)) return 0;
  // A carrier without an item has no state to give: its control stays as its page left it.
  if (row->dspCount != 0) uiButtonConstCheck(info, row);
  return 0;
}
