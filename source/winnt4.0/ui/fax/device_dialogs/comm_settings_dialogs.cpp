/*
 * Runs three fax child dialogs from tables: each dialog procedure passes its messages to
 * uiFrameworkPageProc, and a control's row names its item, its parameters and, where needed, a
 * handler of its own. Those handlers wrap uiCallCommonHandler and add work before or after it. The
 * checked edits let the common handler run first, then judge the item's text and roll a refused
 * one back. The line-kind combo and the OK button share dspLineKindNone in the window's UiData:
 * the combo records it at WM_INITDIALOG, and OK reads it to decide whether to ask for
 * confirmation.
 */
#include "fax/device_dialogs/comm_settings_dialogs.h"

#include "core/devmode/ddm_access.h"
#include "core/handle/cddd_handle.h"
#include "core/util/resource_service.h"
#include "fax/device_dialogs/short_numbers.h"
#include "fax/edit_info_fax.h"
#include "fax/send_page/send_page_context.h"
#include "framework/button_control.h"
#include "framework/control_common.h"
#include "framework/dispatch.h"
#include "framework/edit_control.h"
#include "framework/list_param.h"
#include "framework/page_proc.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "framework/ui_message.h"
#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/window.h"
#include "platform/win/memory.h"

#include <cstring>
#include <string>

namespace {

// Controls.
constexpr LONG kLineKind = 4422, kComMode = 4401, kComNone = 4402, kComBox = 4403, kCommSettingsDialogsBoxNumber = 4404,
               kCommSettingsDialogsBoxPassword = 4405, kComRelay = 4406, kRelayStation = 4407, kRelayOutput = 4408,
               kShortNumbers = 4409, kCommSettingsDialogsFcode = 4411, kCommSettingsDialogsFcodePassword = 4412, kComSetOk = 1092;
constexpr LONG kOutsidePort = 4801, kExtensionPort = 4802, kNoLinePort = 4803, kPortDefaults = 1090;

// Items.
constexpr DDMID kLineKindItem = 0x0704, kComModeItem = 0x0712, kComSetItem = 0x0713, kBoxNumberItem = 0x0714,
                kBoxPasswordItem = 0x0715, kRelayStationItem = 0x0716, kRelayOutputItem = 0x0717,
                kShortNumberItem = 0x0718, kFcodeItem = 0x0719, kFcodePasswordItem = 0x071A;
// uiMakeLineKitInfo reads the same four ids: 0x1416 goes to switchA, 0x1418 to switchB, 0x1419 to
// switchC and 0x100F to item4111.
constexpr DDMID kCommSettingsDialogsOutsidePortItem = 0x1416, kCommSettingsDialogsExtensionPortItem = 0x1418, kCommSettingsDialogsNoLinePortItem = 0x1419,
                kExtensionLineItem = 0x100F;
// Sizes in bytes with the ending NUL, two bytes per character. They follow the edit limits: 59
// characters for the short numbers give (59 + 1) * 2 = 120, and 4 for the password give (4 + 1) *
// 2 = 10. A changed limit in EditInfoShortNumber or EditInfoBoxPassword needs the matching change
// here.
constexpr DWORD kShortNumberBytes = 120, kBoxPasswordBytes = 10;
// The value of kComSetItem that means relay; 2 is also the index of kComRelay in kComSetButtons,
// so keep the two in step.
constexpr LONG kCommSettingsDialogsRelay = 2;

// Strings.
constexpr LONG kCommSettingsDialogsCaption = 265;
constexpr UINT kBoxPasswordFormat = 5011, kBoxPasswordInserts[] = {5077, 5078, 5079};
constexpr LONG kBadShortNumbers = 5012, kTooManyShortNumbers = 5013, kAskLineKind = 4651;
constexpr int kShortBoxPassword = 4;

// Constraint actions of a choice.
constexpr SHORT kAvailable = 0, kUnavailable = 1;

// Reads a number item and leaves *value untouched on failure, so callers test the result before
// they use the value. The item's type is not checked: pass number items only, since a text item's
// raw value is a pointer and would be cut down to a LONG.
bool CommSettingsDialogsReadNumber(const MsgInfo* info, DDMID id, LONG* value) {
  DWORD type = 0, size = 0;
  ULONG_PTR raw = 0;
  if (ddm_GetValue(id, info->devmode, info->printerData, &type, &size, &raw) != DdmOk) return false;
  *value = static_cast<LONG>(raw);
  return true;
}

// For a text item the raw value is the address of the characters and size is the item's length in
// bytes. The text ends at the first NUL or at the item's end, whichever comes first, so an item
// filled to the last character is still read. On failure *text keeps what it had.
bool CommSettingsDialogsReadText(const MsgInfo* info, DDMID id, std::u16string* text) {
  DWORD type = 0, size = 0;
  ULONG_PTR raw = 0;
  if (ddm_GetValue(id, info->devmode, info->printerData, &type, &size, &raw) != DdmOk || raw == 0) return false;
  const auto* chars = reinterpret_cast<LPCWSTR>(raw);
  size_t n = 0;
  while (n < size / sizeof(WCHAR) && chars[n] != u'\0') ++n;  // never past the item
  text->assign(chars, n);
  return true;
}

// The copy comes from GlobalAlloc and belongs to the caller, who releases it with GlobalFree. Null
// when memory runs out.
LPWSTR CommSettingsDialogsCopy(const std::u16string& text) {
  auto* copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, (text.size() + 1) * sizeof(WCHAR)));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return copy;
}

// Frees the old buffer before it makes the new one, so no pointer to the old text may be used
// afterwards. If the copy fails the kept pointer becomes null, a state CheckedTextEdit tests for
// before it reads the record.
void ReplaceKept(LPWSTR* kept, const std::u16string& text) {
  if (*kept != nullptr) GlobalFree(*kept);
  *kept = CommSettingsDialogsCopy(text);
}

// A text passed in wins over textId: the ID is then replaced by UI_MSG_NO_STRING. Answers the
// message box's result, which the callers compare with IDOK or -1.
int CommSettingsDialogsWarn(HWND dialog, UINT style, LONG textId, LPCWSTR text = nullptr) {
  return uiMsgWindow(dialog, kCommSettingsDialogsCaption, nullptr, style, text != nullptr ? UI_MSG_NO_STRING : textId, text);
}

// A text edit whose stored text gets a second check when the edit is left or OK is pressed. check
// answers 0 for a text that passes, else its warning (shown when the edit is left; OK's check only
// moves the focus to the confidential-box button). A refusal puts the text accepted before back
// (item, keep record and control), keeps the focus on the edit and answers 1.
using TextCheck = LONG (*)(const std::u16string& text);
using TextWarning = int (*)(HWND dialog, LONG refusal);
int CheckedTextEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param, DDMID id, DWORD itemBytes, TextCheck check, TextWarning warn) {
  // Only these two events judge the text. Other messages, such as those sent while the user is
  // still typing, go straight to the common handler, so a half-typed entry is not refused.
  const bool checking = message == UIMSG_OKCHECK || (message == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS);
  if (!checking) return uiCallCommonHandler(info, message, wParam, lParam, row, param);
  HWND dialog = info->dialog;
  UiEditKeepData* keep = uiEditGetKeepData(dialog, row->controlId);
  // Without a kept text there is nothing to go back to, so the common handler runs alone and the
  // second check is skipped.
  if (keep == nullptr || keep->stored == nullptr) {
    uiCallCommonHandler(info, message, wParam, lParam, row, param);
    return 0;
  }
  // A full copy taken before the common handler runs. A bare pointer would not do, because
  // ReplaceKept below frees the buffer that keep->stored points to.
  const std::u16string previous = keep->stored;
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  std::u16string text;
  // Reads the item back after the common handler, so the check judges what the settings hold and
  // not what the control shows.
  if (!CommSettingsDialogsReadText(info, id, &text)) return 0;
  const LONG refusal = check(text);
  if (refusal == 0) return result;
  // The two events differ only in how the refusal is announced; the rollback below is the same for
  // both. When no warning could be shown (-1), the function leaves before the rollback and the
  // text stays as it is.
  if (message == UIMSG_OKCHECK) {
    SetFocus(GetDlgItem(dialog, kComBox));
  } else if (warn(dialog, refusal) == -1) {
    return 0;
  }
  const WCHAR* restored = previous.c_str();
  // The length counts the ending NUL and is capped at the item's size: a password of \"1234\"
  // gives min(10, (4 + 1) * 2) = 10 bytes. A text value is handed to ddm_SetValue as the address
  // of a pointer, which is why restored exists as a variable.
  const DWORD bytes = std::min<DWORD>(itemBytes, static_cast<DWORD>((previous.size() + 1) * sizeof(WCHAR)));
  ddm_SetValue(id, info->devmode, info->printerData, DdmTypeWStr, bytes, &restored);
  // The record is fetched again instead of reusing the pointer from before the common handler.
  // Item, both kept texts and the control must end up with the same text, or the next check would
  // start from a refused one.
  if ((keep = uiEditGetKeepData(dialog, row->controlId)) != nullptr) {
    ReplaceKept(&keep->stored, previous);
    ReplaceKept(&keep->shown, previous);
  }
  SetDlgItemTextW(dialog, row->controlId, previous.c_str());
  SetFocus(GetDlgItem(dialog, row->controlId));
  return 1;
}

// A box password is empty or has at least 4 characters.
LONG BoxPasswordCheck(const std::u16string& text) {
  // EditInfoBoxPassword limits the same edit to 4 characters, so together the two rules leave an
  // empty password or one of exactly 4. \"123\" has size 3 and answers 5011; \"1234\" and the
  // empty text answer 0.
  return text.empty() || text.size() >= kShortBoxPassword ? 0 : static_cast<LONG>(kBoxPasswordFormat);
}

// String 5011 used as a format with the texts of strings 5077, 5078 and 5079.
int BoxPasswordWarning(HWND dialog, LONG) {
  WCHAR inserts[3][128] = {};
  for (int i = 0; i < 3; ++i) LoadStringW(resource_get_hInstance(), kBoxPasswordInserts[i], inserts[i], 128);
  LPWSTR message = nullptr;
  // uiMakeMsg hands back the finished text in message, which is released below once the box has
  // closed. If it fails, -1 tells CheckedTextEdit that nothing was shown.
  if (!uiMakeMsg(nullptr, &message, 0, kBoxPasswordFormat, static_cast<LPCWSTR>(inserts[0]),
                 static_cast<LPCWSTR>(inserts[1]), static_cast<LPCWSTR>(inserts[2]))) {
    return -1;
  }
  const int answer = CommSettingsDialogsWarn(dialog, MB_OK | MB_ICONWARNING, 0, message);
  GlobalFree(message);
  return answer;
}

// Turns the scan's result into the string ID of its warning, which ShortNumberWarning shows
// unchanged. An empty list is accepted here; that a relay needs at least one number is checked in
// uiComSetOKButton.
LONG ShortNumberCheck(const std::u16string& text) {
  switch (uiScanShortNumbers(text.c_str())) {
    case ShortNumberScan::kAccepted: return 0;
    case ShortNumberScan::kTooMany: return kTooManyShortNumbers;
    default: return kBadShortNumbers;
  }
}

int ShortNumberWarning(HWND dialog, LONG refusal) { return CommSettingsDialogsWarn(dialog, MB_OK | MB_ICONWARNING, refusal); }

// uiEditBoxPassword.
int uiEditBoxPassword(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param) {
  return CheckedTextEdit(info, message, wParam, lParam, row, param, kBoxPasswordItem, kBoxPasswordBytes,
                         BoxPasswordCheck, BoxPasswordWarning);
}

// uiShortNumber.
int uiShortNumber(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param) {
  return CheckedTextEdit(info, message, wParam, lParam, row, param, kShortNumberItem, kShortNumberBytes,
                         ShortNumberCheck, ShortNumberWarning);
}

// uiCstLineKindComb: the choice of no line stays available only to a recipient that had it.
int uiCstLineKindComb(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param) {
  UiData* data = uiGetUiData(info->dialog);
  // Recorded once, when the dialog opens, because the item changes as soon as the user picks
  // another line. An item that cannot be read counts as a recipient that had a line.
  if (data != nullptr && message == WM_INITDIALOG) {
    LONG kind = 0;
    data->dspLineKindNone = CommSettingsDialogsReadNumber(info, kLineKindItem, &kind) && kind == 0;
  }
  const UINT code = uiNotifyCode(message, lParam);
  // Runs when the page becomes active and on each redisplay, and before the common handler at the
  // end, so that handler already works with the constraint set here.
  if (data != nullptr && data->ddd != nullptr &&
      (code == static_cast<UINT>(PSN_SETACTIVE) || message == UIMSG_REDISPLAY)) {
    WORD method = 0, status = 0;
    LONG count = 0;
    LPWSTR name = nullptr;
    if (cdddGetSelectItemInfo(data->ddd, kLineKindItem, &method, &count, &name, &status)) {
      if (name != nullptr) GlobalFree(name);
      // The choice is searched by its value 0, not by a fixed place, since the device description
      // decides the order. Choices are numbered from 1 here but from 0 in the constraint call:
      // found as n = 3, it is passed as 2. Names handed out on the way are not needed and are
      // freed at once.
      for (LONG n = 1; n <= count; ++n) {
        ULONG_PTR value = 0;
        WORD type = 0;
        LPWSTR choice = nullptr;
        if (!cdddGetSelectItemData(data->ddd, kLineKindItem, static_cast<WORD>(n), &value, &type, &choice, &status))
          continue;
        if (choice != nullptr) GlobalFree(choice);
        if (value != 0) continue;
        uiTabSetConstInfoByAppointDdmId(info->dialog, kLineKindItem, n - 1,
                                        data->dspLineKindNone ? kAvailable : kUnavailable);
        break;
      }
    }
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

// uiComSetOKButton: every control's check, a relay needs short numbers, and a line newly chosen
// for a recipient that had none is confirmed.
int uiComSetOKButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param) {
  if (message != WM_COMMAND) return uiCallCommonHandler(info, message, wParam, lParam, row, param);
  HWND dialog = info->dialog;
  // Comes first, so that the tests below see items every control has accepted. A row that refuses
  // stops OK, and the dialog stays open.
  if (!uiFaxAllRowsAccept(info)) return 0;
  // Puts the message OK was called with back into info before anything else uses it.
  info->message = message;
  LONG setting = 0;
  std::u16string numbers;
  // Limited to dialog 31 because dialog 49 shares this handler through kComSetOkRow but has
  // neither the relay button nor the short-number edit that would take the focus. A list that
  // cannot be read does not block OK; only one read as empty does.
  if (CommSettingsDialogsReadNumber(info, kComSetItem, &setting) && setting == kCommSettingsDialogsRelay && info->dialogNo == 31 &&
      CommSettingsDialogsReadText(info, kShortNumberItem, &numbers) && numbers.empty()) {
    CommSettingsDialogsWarn(dialog, MB_OK | MB_ICONWARNING, kBadShortNumbers);
    SetFocus(GetDlgItem(dialog, kShortNumbers));
    return 0;
  }
  const UiData* data = uiGetUiData(dialog);
  LONG kind = 0;
  // Asks only when the dialog opened with line kind 0 and the item now holds another value. Any
  // answer but OK returns to the combo with the new choice still in place, so pressing OK again
  // asks again.
  if (data != nullptr && data->dspLineKindNone && CommSettingsDialogsReadNumber(info, kLineKindItem, &kind) && kind != 0 &&
      CommSettingsDialogsWarn(dialog, MB_OKCANCEL | MB_ICONINFORMATION, kAskLineKind) != IDOK) {
    SetFocus(GetDlgItem(dialog, kLineKind));
    return 0;
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

// uiPortDefaultButton: with an extension line the extension port stays 1 whatever its default.
int uiPortDefaultButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  // The common handler must run first: it restores the defaults, and the lines below then overrule
  // one of them. Done the other way round, the default would overwrite the 1.
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  if (message != WM_COMMAND) return result;
  LONG extension = 0;
  if (!CommSettingsDialogsReadNumber(info, kExtensionLineItem, &extension) || extension != 1) return result;
  // The item is two bytes wide, so it takes the low word of this DWORD, which is 1 on
  // little-endian Windows.
  const DWORD one = 1;
  if (ddm_SetValue(kCommSettingsDialogsExtensionPortItem, info->devmode, info->printerData, DdmTypeU16, 2, &one) != DdmOk) return result;
  // The changed-item list grows by the port, so that its combo shows it again.
  size_t n = 0;
  while (info->changedIds != nullptr && info->changedIds[n] != 0) ++n;
  // Room for the old ids, the port and the ending 0, which GPTR's zeroed memory already supplies.
  // With three changed ids n is 3, five entries are allocated, the port goes to index 3 and index
  // 4 stays 0. A null list counts as n = 0 and nothing is copied.
  auto* changed = static_cast<DDMID*>(GlobalAlloc(GPTR, (n + 2) * sizeof(DDMID)));
  if (changed == nullptr) return result;
  if (n != 0) std::memcpy(changed, info->changedIds, n * sizeof(DDMID));
  changed[n] = kCommSettingsDialogsExtensionPortItem;
  uiSetUpDateMsgInfo(info, TRUE, changed, row);
  return result;
}

// Shared by every item of the three dialogs, so a change here affects all their rows at once.
constexpr SHORT kCommSettingsDialogsPasses = UI_PASS_ACTIVATION | UI_PASS_CHANGE;
constexpr UiDspInfo kLineKindShown[] = {{kLineKindItem, kCommSettingsDialogsPasses}};
constexpr UiDspInfo kComModeShown[] = {{kComModeItem, kCommSettingsDialogsPasses}};
constexpr UiDspInfo kComSetShown[] = {{kComSetItem, kCommSettingsDialogsPasses}};
constexpr UiDspInfo kBoxNumberShown[] = {{kBoxNumberItem, kCommSettingsDialogsPasses}};
constexpr UiDspInfo kBoxPasswordShown[] = {{kBoxPasswordItem, kCommSettingsDialogsPasses}};
constexpr UiDspInfo kRelayStationShown[] = {{kRelayStationItem, kCommSettingsDialogsPasses}};
constexpr UiDspInfo kRelayOutputShown[] = {{kRelayOutputItem, kCommSettingsDialogsPasses}};
constexpr UiDspInfo kShortNumberShown[] = {{kShortNumberItem, kCommSettingsDialogsPasses}};
constexpr UiDspInfo kFcodeShown[] = {{kFcodeItem, kCommSettingsDialogsPasses}};
constexpr UiDspInfo kFcodePasswordShown[] = {{kFcodePasswordItem, kCommSettingsDialogsPasses}};
constexpr UiDspInfo kOutsidePortShown[] = {{kCommSettingsDialogsOutsidePortItem, kCommSettingsDialogsPasses}};
constexpr UiDspInfo kExtensionPortShown[] = {{kCommSettingsDialogsExtensionPortItem, kCommSettingsDialogsPasses}};
constexpr UiDspInfo kNoLinePortShown[] = {{kCommSettingsDialogsNoLinePortItem, kCommSettingsDialogsPasses}};

const UiLbCbParam CommSettingsDialogsLbCbNormal = {UI_LBCB_NORMAL, 0, 0, 0, nullptr, nullptr, nullptr, 0};
// One list serves all three radio rows, and these rows also share kComSetItem. The count in
// UiRadioTblComSet must follow the length of this list.
constexpr LONG kComSetButtons[] = {kComNone, kComBox, kComRelay};
const UiRadioTbl UiRadioTblComSet = {3, kComSetButtons};
const UiEditTbl EditTblBoxNumber = {&EditInfoBoxNumber};
const UiEditTbl EditTblBoxPassword = {&EditInfoBoxPassword};
const UiEditTbl EditTblRelayStationID = {&EditInfoRelayStationID};
const UiEditTbl EditTblShortNumber = {&EditInfoShortNumber};
const UiEditTbl EditTblFcode = {&EditInfoFcode};
const UiEditTbl EditTblFcodePassword = {&EditInfoFcodePassword};
const UiButtonParam CstButtonOK = {UI_BTN_OK, nullptr, 0};
const UiButtonParam PortFaxDefaultButton = {UI_BTN_DEFAULT, nullptr, 0};

// Row of a control tied to one item. The last argument, key, is the same number the help tables
// below give for that control, so change both together.
#define KVT_ITEM_ROW(id, shown, type, custom, param, label, key) \
  {id, 1, shown, type, 0, custom, param, label, key, nullptr}
// Rows that stand on their own, such as this one, are used by both the full and the simple
// communication dialog; an edit here changes both.
const UiControlTbl kLineKindRow =
    KVT_ITEM_ROW(kLineKind, kLineKindShown, UI_CTL_COMBOBOX, uiCstLineKindComb, &CommSettingsDialogsLbCbNormal, 4421, 9161);
const UiControlTbl kComModeRow =
    KVT_ITEM_ROW(kComMode, kComModeShown, UI_CTL_COMBOBOX, nullptr, &CommSettingsDialogsLbCbNormal, 4410, 9172);
const UiControlTbl kFcodeRow = KVT_ITEM_ROW(kCommSettingsDialogsFcode, kFcodeShown, UI_CTL_EDIT, nullptr, &EditTblFcode, 4419, 9178);
const UiControlTbl kFcodePasswordRow =
    KVT_ITEM_ROW(kCommSettingsDialogsFcodePassword, kFcodePasswordShown, UI_CTL_EDIT, nullptr, &EditTblFcodePassword, 4420, 9179);
const UiControlTbl kComSetOkRow = {kComSetOk, 0, nullptr, UI_CTL_BUTTON, 0, uiComSetOKButton, &CstButtonOK,
                                   UI_ID_NONE, UI_ID_NONE, &SubIdTbl_Admin};

const UiControlTbl kCommSettingsDialogsComSetRows[] = {
    kLineKindRow,
    kComModeRow,
    KVT_ITEM_ROW(kComNone, kComSetShown, UI_CTL_RADIO, nullptr, &UiRadioTblComSet, UI_ID_NONE, UI_ID_NONE),
    KVT_ITEM_ROW(kComBox, kComSetShown, UI_CTL_RADIO, nullptr, &UiRadioTblComSet, UI_ID_NONE, UI_ID_NONE),
    KVT_ITEM_ROW(kCommSettingsDialogsBoxNumber, kBoxNumberShown, UI_CTL_EDIT, nullptr, &EditTblBoxNumber, 4414, 9173),
    KVT_ITEM_ROW(kCommSettingsDialogsBoxPassword, kBoxPasswordShown, UI_CTL_EDIT, uiEditBoxPassword, &EditTblBoxPassword, 4415, 9174),
    KVT_ITEM_ROW(kComRelay, kComSetShown, UI_CTL_RADIO, nullptr, &UiRadioTblComSet, UI_ID_NONE, UI_ID_NONE),
    KVT_ITEM_ROW(kRelayStation, kRelayStationShown, UI_CTL_EDIT, nullptr, &EditTblRelayStationID, 4416, 9175),
    KVT_ITEM_ROW(kRelayOutput, kRelayOutputShown, UI_CTL_COMBOBOX, nullptr, &CommSettingsDialogsLbCbNormal, 4417, 9176),
    KVT_ITEM_ROW(kShortNumbers, kShortNumberShown, UI_CTL_EDIT, uiShortNumber, &EditTblShortNumber, 4418, 9177),
    kFcodeRow,
    kFcodePasswordRow,
    kComSetOkRow,
};
// Has no box, relay or short-number controls, so the handlers of those edits never run in this
// dialog. The OK handler is the shared one and has to cope with their absence.
const UiControlTbl kComSetSimpleRows[] = {kLineKindRow, kComModeRow, kFcodeRow, kFcodePasswordRow, kComSetOkRow};
const UiControlTbl kPortRows[] = {
    KVT_ITEM_ROW(kOutsidePort, kOutsidePortShown, UI_CTL_COMBOBOX, nullptr, &CommSettingsDialogsLbCbNormal, 4804, 9067),
    KVT_ITEM_ROW(kExtensionPort, kExtensionPortShown, UI_CTL_COMBOBOX, nullptr, &CommSettingsDialogsLbCbNormal, 4805, 9068),
    KVT_ITEM_ROW(kNoLinePort, kNoLinePortShown, UI_CTL_COMBOBOX, nullptr, &CommSettingsDialogsLbCbNormal, 4806, 9069),
    {kPortDefaults, 0, nullptr, UI_CTL_BUTTON, 0, uiPortDefaultButton, &PortFaxDefaultButton, UI_ID_NONE,
     UI_ID_NONE, nullptr},
};
#undef KVT_ITEM_ROW

// Help numbers by control, ended by a pair of zeros; an entry added after that pair would not be
// found.
constexpr UiHelpPair UiHelpComSet[] = {{kLineKind, 9161},     {kComMode, 9172},      {kCommSettingsDialogsBoxNumber, 9173},
                                       {kCommSettingsDialogsBoxPassword, 9174},  {kRelayStation, 9175}, {kRelayOutput, 9176},
                                       {kShortNumbers, 9177}, {kCommSettingsDialogsFcode, 9178},        {kCommSettingsDialogsFcodePassword, 9179},
                                       {0, 0}};
constexpr UiHelpPair UiHelpComSetSmp[] = {
    {kLineKind, 9161}, {kComMode, 9172}, {kCommSettingsDialogsFcode, 9178}, {kCommSettingsDialogsFcodePassword, 9179}, {0, 0}};
constexpr UiHelpPair UiHelpPortFax[] = {{kOutsidePort, 9067}, {kExtensionPort, 9068}, {kNoLinePort, 9069}, {0, 0}};
constexpr DWORD kComSetHelpContext = 39500, kPortHelpContext = 41300;

}  // namespace

// The row counts are taken from the arrays, so a row added to a table is counted without a change
// here.
const UiControlInfo uiCtlInfoCommunicateSet = {kCommSettingsDialogsComSetRows, static_cast<WORD>(std::size(kCommSettingsDialogsComSetRows)), 0,
                                               kComSetHelpContext, UiHelpComSet, nullptr, 0};
const UiControlInfo uiCtlInfoCommunicateSetSimple = {kComSetSimpleRows,
                                                     static_cast<WORD>(std::size(kComSetSimpleRows)), 0,
                                                     kComSetHelpContext, UiHelpComSetSmp, nullptr, 0};
const UiControlInfo uiCtlInfoPortFax = {kPortRows, static_cast<WORD>(std::size(kPortRows)), 0, kPortHelpContext,
                                        UiHelpPortFax, nullptr, 0};

INT_PTR CALLBACK uiDlgCommunicateSet(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The number given here is the one uiComSetOKButton expects in info->dialogNo for its relay
  // test; renumbering the dialog means changing both.
  return uiFrameworkPageProc<31, UI_WND_CHILDDLG>(dialog, message, wParam, lParam);
}

INT_PTR CALLBACK uiDlgCommunicateSetSimple(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return uiFrameworkPageProc<49, UI_WND_CHILDDLG>(dialog, message, wParam, lParam);
}

INT_PTR CALLBACK uiDlgPortFax(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return uiFrameworkPageProc<45, UI_WND_CHILDDLG>(dialog, message, wParam, lParam);
}
