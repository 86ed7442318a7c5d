/*
 * Handles the owner, password, account and charge controls, whose items depend on the account
 * mode, the owner kind and the user's permission. At a show message a handler first picks the item
 * its row stands for, then calls the common handler, and then applies the permission limits,
 * because the common handler may enable the control again. The state lives in the printer's
 * settings and is read afresh through uiReadItem; the shared edit records are copied or swapped,
 * not changed.
 */
#include "pages/device/device_handlers.h"

#include "core/util/capability.h"
#include "framework/change_cycle.h"
#include "framework/control_common.h"
#include "framework/edit_control.h"
#include "framework/msg_info_access.h"
#include "framework/page_tables.h"
#include "framework/redisplay.h"
#include "framework/simple_controls.h"
#include "framework/ui_accessors.h"
#include "framework/ui_item_read.h"
#include "framework/ui_message.h"
#include "framework/ui_queries.h"
#include "framework/dispatch.h"
#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_handlers.h"
#include "pages/device/device_edit_info.h"
#include "pages/device/owner_name.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/win/memory.h"

#include <iterator>

namespace {

constexpr DWORD kDeviceHandlersCapAccounting = 0x2000000;
constexpr DWORD kCapNoChargeUser = UI_CAPABILITY_NUMBER + 32 + 12;
constexpr DWORD kCapSimpleFaxController = UI_CAPABILITY_NUMBER + 41;
constexpr DDMID kAccountModeItem = 0x142B;
// Indexed by account mode: 0x142C is the setting type in mode 0, 0x142D the one in mode 1.
constexpr DDMID kDeviceHandlersSettingType[2] = {0x142C, 0x142D};
constexpr DDMID kDeviceHandlersUseAltQmr = 0x1442;
constexpr LONG kOwnerNameEdit = 1343, kOwnerNameLabel = 1299, kPasswordEdit = 1347, kPasswordLabel = 1300;
constexpr LONG kChargeUserEdit = 3531, kChargePasswordEdit = 3532, kChargeGroup = 3528;
constexpr LONG kDeviceHandlersCaption = 265;

const UiData* SheetData(const MsgInfo* info) { return info == nullptr ? nullptr : uiGetUiData(info->dialog); }
bool DeviceHandlersCapable(const MsgInfo* info, DWORD capability) { return uiCom_CheckCapability(SheetData(info), capability) != 0; }

// A control with or without its label (the row's label, or labelId).
void Enable(HWND dialog, LONG controlId, BOOL enable) {
  // A control the dialog does not have is skipped, so the fixed ID lists below need no check of
  // their own.
  if (HWND control = GetDlgItem(dialog, controlId)) EnableWindow(control, enable);
}
// In this code action 0 makes a control usable, 1 dims it and 6 hides it.
void SetAction(HWND dialog, LONG controlId, SHORT action) {
  if (HWND control = GetDlgItem(dialog, controlId)) uiUpdateDisplayByConstAction(control, action);
}
void EnableWithLabel(HWND dialog, const UiControlTbl* row, LONG labelId, BOOL enable) {
  Enable(dialog, row->controlId, enable);
  if (labelId != UI_ID_NONE) Enable(dialog, labelId, enable);
}
void HideWithLabel(HWND dialog, const UiControlTbl* row, LONG labelId) {
  for (LONG id : {row->controlId, labelId}) {
    HWND window = id == UI_ID_NONE ? nullptr : GetDlgItem(dialog, id);
    if (window == nullptr) continue;
    ShowWindow(window, SW_HIDE);
    // A hidden control can still be reached through its label's access key, so it is disabled as
    // well.
    EnableWindow(window, FALSE);
  }
}

// Makes the row show its entry for id; 0 when the row has none.
BOOL DeviceHandlersShowEntry(HWND dialog, const UiControlTbl* row, DDMID id) {
  LONG position = 0;
  return uiSerchDispInfoNum(row, id, &position) && uiTabSetDspPos(dialog, row, position);
}

// The current value of the owner-kind combo's shown item, or false when it shows none.
bool OwnerKind(const MsgInfo* info, LONG* kind) {
  // Takes two steps: the combo's row tells which item it shows now, and the value of that item
  // then comes from the stored settings, not from the combo's text.
  const UiControlTbl* kindRow = uiSameIdTbl(info->dialog, info->dialogNo, UI_CTL_OWNER_KIND);
  UiDmData* shown = kindRow == nullptr ? nullptr : uiGetNowDmData(info->dialog, kindRow);
  if (shown == nullptr) return false;
  return uiReadItem(info->devmode, info->printerData, shown->ddmId, kind) != 0;
}

std::u16string DeviceHandlersControlText(HWND dialog, LONG controlId, int chars) {
  // One more place than chars, for the terminator that GetDlgItemTextW counts in its size. Longer
  // text is cut, which does not matter to the callers here, as they just test for empty.
  std::u16string text(static_cast<size_t>(chars) + 1, u'\0');
  const int length = GetDlgItemTextW(dialog, controlId, text.data(), chars + 1);
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}

// Without permission in account mode 1 on accounting models the user's setting type (0x142D) decides:
// at 0 the owner, password, account and charge ID may be changed and not the checks, at 1 the
// reverse (the charge password too). Each control applies it after its own handling.
void NoPermissionControl(MsgInfo* info, LONG controlId) {
  LONG userType = 0;
  if (info->permission || !DeviceHandlersCapable(info, kDeviceHandlersCapAccounting) || uiAccountMode(info) != 1 ||
      !uiReadItem(info->devmode, info->printerData, kDeviceHandlersSettingType[1], &userType)) {
    return;
  }
  // -1 leaves the control as its own handler set it. With type 0, edit 1343 gets action 0 and
  // check 3525 gets 1; with another type it is the other way round.
  SHORT action = -1;
  switch (controlId) {
    case 1061:
    case kOwnerNameEdit:
    case kPasswordEdit:
    case 3523:
    case kChargeUserEdit: action = userType == 0 ? 0 : 1; break;
    // At type 0 the charge password is left alone, because local_ChargeUserIDPasswordDimout
    // decides it from the charge user's text.
    case kChargePasswordEdit: action = userType == 0 ? -1 : 1; break;
    case 3525:
    case 3526:
    case 3527: action = userType == 0 ? 1 : 0; break;
    default: break;
  }
  if (action >= 0) SetAction(info->dialog, controlId, action);
}

// The chosen item and rule of an owner edit at the show messages.
struct OwnerChoice {
  // These defaults stay in place at messages other than the show messages, where the handlers ask
  // the row for its current item instead.
  DDMID item = UI_ITEM_NOTHING;
  BOOL encoded = FALSE;
  UiShowRule rule{};
  LONG kind = 0;
};
bool ChooseOwnerItem(MsgInfo* info, const UiSelectInfoOwner* table, size_t rows, LONG labelId, OwnerChoice* choice) {
  if (!OwnerKind(info, &choice->kind)) return false;
  return local_GetShowWindow(SheetData(info), choice->kind, uiAccountMode(info), table, rows, labelId, &choice->rule,
                             &choice->item, &choice->encoded) != 0;
}

// The owner name and password edits' first step at the show messages: the item the owner kind
// chooses, shown with its visibility rule; an edit showing no item is disabled. False, with the edit
// hidden, when no item can be chosen.
bool ShowOwnerEdit(MsgInfo* info, const UiControlTbl* row, const UiSelectInfoOwner* table, size_t rows, LONG labelId,
                   OwnerChoice* choice) {
  HWND dialog = info->dialog;
  if (!ChooseOwnerItem(info, table, rows, labelId, choice)) {
    SetAction(dialog, row->controlId, 6);
    return false;
  }
  // The row must show the chosen entry before the visibility rule is applied to it. Disabling
  // comes last, so that the rule cannot undo it.
  DeviceHandlersShowEntry(dialog, row, choice->item);
  uiShowWindow(info, dialog, row, &choice->rule);
  if (choice->item == UI_ITEM_NOTHING) Enable(dialog, row->controlId, FALSE);  // nothing to type into
  return true;
}

// The scrambled counterpart of a password record; the record itself when it has none.
const UiEditInfo* ScrambledRecord(const UiEditInfo* edit) {
  // Compares addresses, not contents. A local copy of a record would not be recognised and would
  // come back unchanged, so callers pass the pointer from the row's own table.
  if (edit == &EditInfoJobOwnerPassword) return &EditInfoJobOwnerPasswordScrambled;
  if (edit == &EditInfoConfirmUserIDPassword) return &EditInfoConfirmUserIDPasswordScrambled;
  return edit;
}
bool IsScrambledItem(DDMID id) { return id == 0x1428 || id == 0x1429; }

}  // namespace

// Columns are account mode, control and item: nine controls with one line for each of the two
// modes. Controls 3521 and 3524 lead to the same pair of items.
const UiSelectChangeDdmId SelectInfoChangeDdmIdTable[18] = {
    {0, 3521, 0x142C}, {1, 3521, 0x142D}, {0, 3524, 0x142C}, {1, 3524, 0x142D}, {0, 1061, 0x1407},
    {1, 1061, 0x143A}, {0, 3523, 0x142E}, {1, 3523, 0x142F}, {0, 3531, 0x143B}, {1, 3531, 0x143C},
    {0, 3532, 0x143D}, {1, 3532, 0x143E}, {0, 3525, 0x1430}, {1, 3525, 0x1431}, {0, 3526, 0x1432},
    {1, 3526, 0x1433}, {0, 3527, 0x1434}, {1, 3527, 0x1435}};

// Control 3523 gives 0x142E in mode 0 and 0x142F in mode 1. A control that is not listed gives 0,
// which uiInitChangeDdmIDProc takes as nothing to switch.
DDMID uiChangeDdmIdOf(LONG controlId, SHORT accountMode) {
  for (const auto& row : SelectInfoChangeDdmIdTable) {
    if (row.controlId == controlId && row.accountMode == accountMode) return row.ddmId;
  }
  return 0;
}

BOOL local_ClearItem(MsgInfo* info, DDMID id) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  // The read serves to learn the item's type, since the cleared value must be written in that
  // type. An item that cannot be read is not cleared.
  if (ddm_GetValue(id, info->devmode, info->printerData, &type, &size, &value) != DdmOk) return FALSE;
  const WCHAR empty[1] = {0};
  // For a string the size is 2 bytes, the terminator alone. Other types get the value 0 with size
  // -1.
  const CdmValue cleared = type == DdmTypeWStr ? CdmValue{DdmTypeWStr, 2, reinterpret_cast<ULONG_PTR>(empty)}
                                               : CdmValue{static_cast<WORD>(type), -1, 0};
  return cdm_SetValue(id, info->devmode, info->printerData, cleared);
}

// The result is 0 or 1 whatever is stored, and 0 when nothing can be read, so it can index the
// two-element tables directly.
SHORT uiAccountMode(const MsgInfo* info) {
  LONG mode = 0;
  if (info == nullptr || !uiReadItem(info->devmode, info->printerData, kAccountModeItem, &mode)) return 0;
  return mode == 1 ? 1 : 0;
}

WORD uiDeviceFaxControllerKind(const MsgInfo* info) { return DeviceHandlersCapable(info, kCapSimpleFaxController) ? 1 : 0; }

BOOL local_IsUserIDEditStringNULL(MsgInfo* info) {
  // Type 0 is the one that needs an owner name. If the item cannot be read the answer is FALSE, so
  // a missing setting does not block the OK button.
  LONG settingType = 1;
  if (!uiReadItem(info->devmode, info->printerData, kDeviceHandlersSettingType[uiAccountMode(info)], &settingType)) return FALSE;
  return settingType == 0 && DeviceHandlersControlText(info->dialog, kOwnerNameEdit, 33).empty();
}

void local_NoPermissionDimout(MsgInfo* info, DDMID id) {
  // Only the user's setting type of mode 1 governs other controls. When it is shown again, the
  // controls that depend on it are updated here, as their own handlers may have run before with
  // the old value.
  if (id != kDeviceHandlersSettingType[1]) return;
  for (LONG control : {1061, 1343, 1347, 3523, 3531, 3532, 3525, 3526, 3527}) NoPermissionControl(info, control);
}

void local_ChargeUserIDPasswordDimout(MsgInfo* info) {
  // The password can be typed only while the charge user edit holds text; it is dimmed again once
  // that text is deleted.
  Enable(info->dialog, kChargePasswordEdit, !DeviceHandlersControlText(info->dialog, kChargeUserEdit, 25).empty());
}

int uiInitChangeDdmIDProc(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                          const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  const SHORT mode = uiAccountMode(info);
  const DDMID id = uiChangeDdmIdOf(row->controlId, mode);
  const bool show = uiIsShowMessage(message, lParam) != 0;
  // The entry is switched before the common handler runs, so that the handler fills the control
  // from the item of the current account mode.
  if (show && id != 0) DeviceHandlersShowEntry(info->dialog, row, id);
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  if (show && id != 0 && !info->permission) {
    // On accounting models the finer rules decide, and they act in mode 1 only. On other models a
    // user without permission loses the whole row in mode 0, together with its label.
    if (DeviceHandlersCapable(info, kDeviceHandlersCapAccounting)) {
      local_NoPermissionDimout(info, id);
      NoPermissionControl(info, row->controlId);
    } else if (mode == 0) {
      EnableWithLabel(info->dialog, row, row->labelId, FALSE);
    }
  }
  // The charge password follows the charge user: after either row's own handler, which may enable it.
  if (row->controlId == kChargeUserEdit || row->controlId == kChargePasswordEdit) local_ChargeUserIDPasswordDimout(info);
  return result;
}

int uiInitConstDetailSetForEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                                const void* param) {
  const auto* table = static_cast<const UiEditTbl*>(param);
  if (info == nullptr || row == nullptr || table == nullptr || table->info == nullptr) return 0;
  HWND dialog = info->dialog;
  const bool show = uiIsShowMessage(message, lParam) != 0;
  OwnerChoice choice;
  // When no item can be chosen the edit is already hidden, and the common handler must not run for
  // it.
  if (show && !ShowOwnerEdit(info, row, SelectInfoUserID, std::size(SelectInfoUserID), kOwnerNameLabel, &choice)) {
    return 0;
  }
  // OK is refused with a warning when the setting type calls for an owner name and the edit is
  // empty. The 1 tells the caller that the check failed.
  if (message == UIMSG_OKCHECK && DeviceHandlersCapable(info, kDeviceHandlersCapAccounting) && local_IsUserIDEditStringNULL(info)) {
    uiMsgWindow(dialog, kDeviceHandlersCaption, nullptr, MB_OK | MB_ICONWARNING, 5191, nullptr);
    return 1;
  }
  UiEditInfo edit = *table->info;  // the shared record stays as it is; this message's copy gets the limit
  if (show) {
    LONG minimum = 0, maximum = 0;
    // The item's own maximum replaces the record's limit when it is above 0. local_OwnerNameLimit
    // then has the last word for the owner kind, and the edit gets the resulting number.
    if (choice.item != UI_ITEM_NOTHING && uiGetMinMax(info, row, &minimum, &maximum) && maximum > 0) {
      edit.limit = static_cast<DWORD>(maximum);
    }
    edit.limit = local_OwnerNameLimit(edit.limit, choice.kind);
    if (choice.item != UI_ITEM_NOTHING) SendDlgItemMessageW(dialog, row->controlId, EM_SETLIMITTEXT, edit.limit, 0);
  }
  const DDMID shown = show ? choice.item : uiTab_GetNowFuncID(dialog, row);
  // The pseudo items store nothing: what the handler writes into the edit is not a user's input,
  // and an edit that shows no item has nothing to check when the page is left or OK pressed.
  const bool pseudo = shown == UI_ITEM_AUTO_OWNER_NAME || shown == UI_ITEM_NOTHING;
  if (pseudo && (message == WM_COMMAND || message == UIMSG_OKCHECK)) return 0;
  if (pseudo && uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_KILLACTIVE)) {
    // The common handler is skipped here, so the control data it would release on leaving the page
    // is freed directly.
    uiEditFreeCtlData(info, row);
    return 0;
  }
  // Points to the local copy, so it is valid for this one call.
  const UiEditTbl copy = {&edit};
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, &copy);
  if (!show) return result;
  // The made-up name is written after the common handler, so it is the text that stays in the
  // edit.
  if (shown == UI_ITEM_AUTO_OWNER_NAME) {
    std::u16string name;
    const BOOL userOnly = DeviceHandlersCapable(info, kDeviceHandlersCapAccounting) ? TRUE : FALSE;
    if (local_DspMakeJOAUOwnerName(static_cast<int>(edit.limit), edit.str, edit.flags, userOnly, &name)) {
      SetDlgItemTextW(dialog, row->controlId, name.c_str());
    }
  }
  // Sent at each show message that gets this far, with FALSE for ordinary items, so an edit that
  // was read-only for the automatic name can be typed into again.
  SendDlgItemMessageW(dialog, row->controlId, EM_SETREADONLY, shown == UI_ITEM_AUTO_OWNER_NAME, 0);
  BOOL visible = FALSE;
  // The two permission rules do not overlap: mode 0 disables the visible edit and its label here,
  // and mode 1 is left to NoPermissionControl.
  if (!info->permission && uiShowWindowStatus(info, dialog, row, &choice.rule, &visible) && visible &&
      uiAccountMode(info) == 0) {
    EnableWithLabel(dialog, row, kOwnerNameLabel, FALSE);
  }
  NoPermissionControl(info, row->controlId);
  return result;
}

int uiInitJobOwnerPasswordProc(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                               const void* param) {
  const auto* table = static_cast<const UiEditTbl*>(param);
  if (info == nullptr || row == nullptr || table == nullptr || table->info == nullptr) return 0;
  HWND dialog = info->dialog;
  const bool show = uiIsShowMessage(message, lParam) != 0;
  OwnerChoice choice;
  if (show) {
    if (!ShowOwnerEdit(info, row, SelectInfoUserIDPassword, std::size(SelectInfoUserIDPassword), kPasswordLabel,
                       &choice)) {
      return 0;
    }
    // A new owner kind makes the password typed for the old one meaningless.
    if (message == UIMSG_REDISPLAY && uiSearchChangedId(info, choice.rule.ddmId) && choice.item != UI_ITEM_NOTHING) {
      // The old password is overwritten with an empty string in the settings before the common
      // handler shows the item. A failure returns 1 and leaves the control unhandled.
      UiDmData* current = uiGetNowDmData(dialog, row);
      DDMID* changed = nullptr;
      const WCHAR empty[1] = {0};
      if (current == nullptr || uiSetRightData(info, row, current, current->type, empty, &changed) == UI_SET_ERROR) {
        return 1;
      }
      // The list of changed items is a global block that this function has to free; its contents
      // are not needed, as a redisplay is already under way.
      if (changed != nullptr) GlobalFree(changed);
    }
  }
  const DDMID shown = show ? choice.item : uiTab_GetNowFuncID(dialog, row);
  // Items 0x1428 and 0x1429 hold scrambled text, so they need the record with the password flag.
  // The choice is made anew for each message, because the shown item changes with the owner kind.
  const UiEditTbl record = {IsScrambledItem(shown) ? ScrambledRecord(table->info) : table->info};
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, &record);
  if (show && !info->permission) {
    SHORT action = 0;
    BOOL visible = FALSE;
    // Action 6 is the item's own hidden state. The label is a separate window and has to be hidden
    // along with the edit.
    if (uiGetNowFuncConst(dialog, row, &action, nullptr) && action == 6) {
      HideWithLabel(dialog, row, kPasswordLabel);
    } else if (uiShowWindowStatus(info, dialog, row, &choice.rule, &visible) && visible && shown != 0x141C &&
               shown != 0x1429) {
      // Items 0x141C and 0x1429 stay open to a user without permission. They are also among the
      // items such a user may reset in uiIntDefaultButton.
      EnableWithLabel(dialog, row, kPasswordLabel, FALSE);
    }
    NoPermissionControl(info, row->controlId);
  }
  return result;
}

int uiEditNumForFaxCont(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  // Unlike the other edit rows, param is the first of two UiEditInfo records and not a UiEditTbl.
  // A row that passes a single record would be read past its end for kind 1.
  const auto* variants = static_cast<const UiEditInfo*>(param);
  if (info == nullptr || row == nullptr || variants == nullptr) return 0;
  const UiEditTbl record = {&variants[uiDeviceFaxControllerKind(info)]};
  return uiCallCommonHandler(info, message, wParam, lParam, row, &record);
}

int uiIntDefaultButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                       const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  // With permission the common button handler does the work. Without it, only the press itself is
  // treated differently.
  if (info->permission || message != WM_COMMAND) {
    return uiCallCommonHandler(info, message, wParam, lParam, row, param);
  }
  // A user without permission restores only the items of the account mode that users own.
  const UiData* data = SheetData(info);
  if (data == nullptr) return 1;
  // The closing 0 is part of the array, because the same array is copied below as the list of
  // changed items.
  static constexpr DDMID kUserItems[] = {0x143A, 0x141E, 0x141C, 0x1429, 0};
  for (DDMID id : kUserItems) {
    if (id == 0) continue;
    // A result of 0 is a failure, and 2 means there is no default, in which case the item is
    // cleared. Other results count as written.
    const int written = cdmSetDefaultData(data->ddd, info->devmode, id, info->printerData, data->printerName);
    // An item the device description gives no default starts empty, as in new settings.
    if (written == 0 || (written == 2 && !local_ClearItem(info, id))) return 1;
  }
  // sizeof includes the closing 0, so the copied list is ended in the same way.
  DDMID* changed = static_cast<DDMID*>(GlobalAlloc(GPTR, sizeof(kUserItems)));
  if (changed == nullptr) return 1;
  std::copy(std::begin(kUserItems), std::end(kUserItems), changed);
  uiSetUpDateMsgInfo(info, TRUE, changed, row);
  SetFocus(GetDlgItem(info->dialog, row->controlId));
  return 0;
}

int uiDlgInitQMRDisplayInit(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl*, const void*) {
  if (info == nullptr) return 0;
  HWND dialog = info->dialog;
  // Runs whenever the page becomes active, and dims the whole group for a user without permission
  // in mode 0, including the controls that have no handler here.
  if (uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_SETACTIVE) && !info->permission &&
      uiAccountMode(info) == 0) {
    for (LONG control : {1061, 1343, 1347, 3523, 3531, 3532, 3525, 3526, 3527, 3521, 3524, 3533, 3534}) {
      SetAction(dialog, control, 1);
    }
  }
  if (uiIsShowMessage(message, lParam) && DeviceHandlersCapable(info, kCapNoChargeUser)) {
    for (LONG control : {kChargeGroup, kChargeUserEdit, kChargePasswordEdit}) {
      if (HWND window = GetDlgItem(dialog, control)) ShowWindow(window, SW_HIDE);
    }
    // These four consecutive items are the charge user and charge password of both account modes,
    // as the table above pairs them. Hiding the windows alone would let a later display of the
    // items bring them back.
    for (DDMID id = 0x143B; id <= 0x143E; ++id) uiTabSetFuncConstAction(dialog, id, 6);
  }
  return 0;
}

int uiInitUseAltQMR(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  if (uiIsShowMessage(message, lParam)) {
    BOOL usable = FALSE;
    uiData_GetEnableAltQMR(SheetData(info), &usable);
    // Set before the common handler, which then displays the item with this action: usable, or
    // hidden where the alternative is not available.
    uiTabSetFuncConstAction(info->dialog, kDeviceHandlersUseAltQmr, usable ? 0 : 6);
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

int uiInitAccountMode(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  BOOL usable = FALSE;
  uiData_GetEnableAltQMR(SheetData(info), &usable);
  if (uiIsShowMessage(message, lParam) && info->permission && usable) {
    // Stays 0 when the item cannot be read, which leaves the account mode usable. Once the
    // alternative is switched on, the mode is dimmed.
    LONG alternative = 0;
    uiReadItem(info->devmode, info->printerData, kDeviceHandlersUseAltQmr, &alternative);
    uiTabSetFuncConstAction(info->dialog, kAccountModeItem, alternative != 0 ? 1 : 0);
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

int uiInitBtnQMR(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                 const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  // The common handler runs first because it may enable the button. The alternative then decides
  // at every message, not just when the page is shown: the button is usable while the item is 0.
  // If the item cannot be read, the handler's state stands.
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  BOOL usable = FALSE;
  uiData_GetEnableAltQMR(SheetData(info), &usable);
  LONG alternative = 0;
  if (usable && uiReadItem(info->devmode, info->printerData, kDeviceHandlersUseAltQmr, &alternative)) {
    Enable(info->dialog, row->controlId, alternative == 0);
  }
  return result;
}
