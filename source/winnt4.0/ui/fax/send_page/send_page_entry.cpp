// The entry of one recipient: number kind and number with their rules, the company's two lines,
// the settings summary of the entry and the send time.
#include "core/devmode/ddm_access.h"
#include "fax/helpers/fax_edit_helpers.h"
#include "fax/recipients/fax_entry_items.h"
#include "fax/send_page/recipient_list_box.h"
#include "fax/send_page/send_page_context.h"
#include "fax/send_page/send_page_handlers.h"
#include "framework/control_common.h"
#include "framework/dispatch.h"
#include "framework/edit_control.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/win/win32.h"

#include <cstdio>

namespace {

constexpr UINT kSendPageEntryDigits[] = {9219, 0};
constexpr UINT kSendPageEntryNumberChars[] = {9235, 9220, 0};
constexpr UINT kSimpleNumberChars[] = {9285, 0};
constexpr UINT kShortChars[] = {9226, 9219, 0};
constexpr UINT kSendPageEntryNoWide[] = {9233, 0};
constexpr UINT kNumberForbidden[] = {9238, 0};

constexpr UiEditStr kNumberStr = {kSendPageEntryNumberChars, kSendPageEntryNoWide, kNumberForbidden, nullptr, 5003, 0};
constexpr UiEditStr kSimpleNumberStr = {kSimpleNumberChars, kSendPageEntryNoWide, nullptr, nullptr, 5099, 0};
constexpr UiEditStr kShortStr = {kShortChars, kSendPageEntryNoWide, nullptr, nullptr, 5042, 0};
constexpr UiEditStr kSimpleShortStr = {kSendPageEntryDigits, kSendPageEntryNoWide, nullptr, nullptr, 5101, 0};

// Pairs the description that uiEdit checks against with the limit given to the edit control
// itself. The two differ in one case: a fax number on the simple controller is described with 128
// but the control takes 59 characters.
struct NumberRule {
  UiEditInfo edit;
  WPARAM controlLimit;
};
// By number kind (fax number, short number) and controller kind (plain, simple).
const NumberRule kNumberRules[2][2] = {
    {{{0x0202, 128, &kNumberStr, nullptr, UI_EDIT_CHECK_ALL}, 128},
     {{0x0202, 128, &kSimpleNumberStr, nullptr, UI_EDIT_CHECK_ALL}, 59}},
    {{{0x0202, 3, &kShortStr, nullptr, UI_EDIT_CHECK_ALL}, 3},
     {{0x0202, 3, &kSimpleShortStr, nullptr, UI_EDIT_CHECK_ALL}, 3}},
};
// Replaces the limit of the chosen rule while the page is being activated. For a short number that
// means 128 instead of 3 during that one uiEdit call; the limit inside the control stays 3.
constexpr DWORD kSetActiveLimit = 128;

constexpr DDMID kItemMode = 0x712;
constexpr DDMID kItemSetting = 0x713;
constexpr DDMID kItemBox = 0x714;
constexpr DDMID kItemLineKind = 0x704;
constexpr DDMID kItemFCode = 0x719;
constexpr DDMID kItemFCodePassword = 0x71A;
constexpr UINT kMsgShortSimple = 5101;
constexpr UINT kMsgShort = 5042;
constexpr int kSendPageEntryCompanyWidth = 40;
constexpr int kSendPageEntryCompanyLines = 2;

// For WM_COMMAND the notification code, such as EN_CHANGE, is in the high word; the low word holds
// the control id.
UINT SendPageEntryCommand(WPARAM wParam) { return HIWORD(wParam); }

std::u16string SendPageEntryControlText(HWND control) {
  // The buffer bounds the result: at most 259 characters and the terminator, and longer window
  // text is cut. A failed read leaves the zeroed buffer, so the result is then empty.
  WCHAR text[260] = {};
  GetWindowTextW(control, text, 260);
  return text;
}

// The message that refuses a short number, or 0.
UINT ShortNumberRefusal(MsgInfo* info, const std::u16string& number, bool simple) {
  // An empty number is not refused here, so the user can leave the field blank.
  if (number.empty()) return 0;
  // Two characters such as "12" stop here with 5101 on the simple controller and 5042 otherwise;
  // three or more go on to uiShortNumberCheck, whose own result becomes the message number.
  if (number.size() < 3) return simple ? kMsgShortSimple : kMsgShort;
  return uiShortNumberCheck(info, kvt::codepage::ToMultiByte(number).c_str());
}

// The entry texts are the job's own, not settings of the device description: what the generic
// handler could not store through the change cycle is written as typed (the edit's limit bounds it).
void StoreEntryText(MsgInfo* info, UINT message, WPARAM wParam, LONG control, DDMID item) {
  // Other messages leave the item alone, so callers can pass on whatever they receive.
  if (message != WM_COMMAND || SendPageEntryCommand(wParam) != EN_CHANGE) return;
  const std::u16string typed = SendPageEntryControlText(GetDlgItem(info->dialog, control));
  // Equal text means the generic handler already stored it, and nothing is left to do. When the
  // write fails, the kept texts below must not change either, or they would claim a value that the
  // item does not have.
  if (typed == uiFaxReadText(info, item) || !uiFaxWriteText(info, item, typed)) return;
  // The edit's kept texts follow, as after a store of the generic handler.
  UiEditKeepData* keep = uiEditGetKeepData(info->dialog, control);
  if (keep == nullptr) return;
  // Both kept texts are replaced, each with its own block, because each is freed on its own later.
  for (LPWSTR* kept : {&keep->shown, &keep->stored}) {
    auto* copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, (typed.size() + 1) * sizeof(WCHAR)));
    // Without memory the old kept text stays in place; the other one is still tried.
    if (copy == nullptr) continue;
    std::char_traits<char16_t>::copy(copy, typed.c_str(), typed.size() + 1);
    // The old block goes only once its replacement is filled, so the pointer never refers to freed
    // memory.
    if (*kept != nullptr) GlobalFree(*kept);
    *kept = copy;
  }
}

// The number as it was when the field was entered: what a refused short number goes back to.
struct AcceptedNumber {
  // Tells which dialog the text belongs to; the text counts only while this matches the dialog
  // being handled.
  HWND dialog = nullptr;
  std::u16string text;
};
// Set when the number edit gets the focus and again after a short number passes, and read when a
// short number is refused. It is one variable for the whole module, hence the dialog check before
// its text is used.
AcceptedNumber g_accepted;

}  // namespace

// Runs the generic edit first and then StoreEntryText, which compares the typed text with what the
// item holds by then. The row must name at least one item, since dsp[0] is the one written.
int uiFaxEntryEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param) {
  if (info == nullptr || row == nullptr || row->dspCount == 0) return 0;
  const int result = uiEdit(info, message, wParam, lParam, row, param);
  StoreEntryText(info, message, wParam, row->controlId, row->dsp[0].ddmId);
  return result;
}

// Picks the rule for the current number kind and controller at every message, so a change of
// either takes effect without being announced to this handler. Leaving the field with a short
// number is a separate path that can refuse the text and put the previous one back; the other
// messages go through the generic edit and StoreEntryText.
int uiFaxNumberEditBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                       const void*) {
  if (info == nullptr || row == nullptr) return 0;
  LONG kind = 0;
  // If the item cannot be read, kind stays 0 and the fax number rules apply.
  uiFaxReadItem(info, kItemNumberKind, &kind);
  WORD controller = 0;
  uiCom_GetFaxControlerKind(info->dialog, &controller);
  // Values other than 1 fall to index 0, so neither number can reach outside the two by two table.
  const NumberRule& rule = kNumberRules[kind == 1 ? 1 : 0][controller == 1 ? 1 : 0];
  HWND control = GetDlgItem(info->dialog, kSendNumber);
  SendMessageW(control, EM_LIMITTEXT, rule.controlLimit, 0);
  // A copy, because the limit may be changed below while the rule table is shared and constant.
  // The table passed to uiEdit points at this local and is valid only until this method returns.
  UiEditInfo edit = rule.edit;
  const UINT code = uiNotifyCode(message, lParam);
  if (code == static_cast<UINT>(PSN_SETACTIVE)) edit.limit = kSetActiveLimit;
  const UiEditTbl table{&edit};
  const bool leaving = (message == WM_COMMAND && SendPageEntryCommand(wParam) == EN_KILLFOCUS) || message == UIMSG_OKCHECK;
  // Remembers the number before the user can change it; a later refusal returns to this text.
  if (message == WM_COMMAND && SendPageEntryCommand(wParam) == EN_SETFOCUS) g_accepted = {info->dialog, uiFaxReadText(info, kItemNumber)};
  if (leaving && kind == 1) {
    // Taken before uiEdit runs. Text remembered for another dialog is not used, and the field then
    // goes back to empty.
    const std::u16string previous = g_accepted.dialog == info->dialog ? g_accepted.text : u"";
    const int result = uiEdit(info, message, wParam, lParam, row, &table);
    const UINT refusal = ShortNumberRefusal(info, uiFaxReadText(info, kItemNumber), controller == 1);
    if (refusal == 0) {
      // The accepted number becomes the one that a later refusal restores, even if the edit does
      // not get a new EN_SETFOCUS in between.
      g_accepted = {info->dialog, uiFaxReadText(info, kItemNumber)};
      return result;
    }
    if (message == UIMSG_OKCHECK) {
      // No message box is shown directly on this path. If the number edit has the focus, taking it
      // away makes the edit send EN_KILLFOCUS, and that notification is the case handled by the
      // other branch, with its message.
      SetFocus(GetDlgItem(info->dialog, kSendEntrySettings));
    } else {
      uiFaxMessage(info, static_cast<LONG>(refusal), MB_OK | MB_ICONWARNING);
    }
    // The item and the visible text go back together; changing only one would leave the page
    // showing a number other than the stored one.
    uiFaxWriteText(info, kItemNumber, previous);
    SetWindowTextW(control, previous.c_str());
    SetFocus(control);
    // The result of uiEdit is dropped here, and 1 reports that the message was dealt with by the
    // refusal.
    return 1;
  }
  const int result = uiEdit(info, message, wParam, lParam, row, &table);
  StoreEntryText(info, message, wParam, kSendNumber, kItemNumber);
  if ((message == WM_COMMAND && SendPageEntryCommand(wParam) == EN_CHANGE) || code == static_cast<UINT>(PSN_KILLACTIVE) ||
      code == static_cast<UINT>(PSN_APPLY)) {
    // Add is usable only while the number has something other than blanks. The text is read from
    // the control after uiEdit, so it includes any correction made there.
    EnableWindow(GetDlgItem(info->dialog, kSendAdd), !uiIsSpace(SendPageEntryControlText(control).c_str()));
  }
  return result;
}

// The two number kinds have different rules, so after the combo has stored the new kind the old
// number is cleared.
int uiNumberKindCombBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  if (info == nullptr) return 0;
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  // The item is emptied first and the edit only if that worked, so the two keep the same text.
  if (message == WM_COMMAND && SendPageEntryCommand(wParam) == CBN_SELCHANGE && uiFaxWriteText(info, kItemNumber, u"")) {
    SetDlgItemTextW(info->dialog, kSendNumber, u"");
  }
  return result;
}

// The undo check must come before uiFaxEntryEdit: that call stores what the control holds, so it
// has to see the text after a change beyond two lines of 40 has been taken back.
int uiBasCompanyEditBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  if (info == nullptr) return 0;
  if (message == WM_COMMAND && SendPageEntryCommand(wParam) == EN_CHANGE) {
    uiUndoCheck(info->dialog, kSendCompany, uiEditLimitCheck(info->dialog, kSendCompany, kSendPageEntryCompanyWidth, kSendPageEntryCompanyLines));
  }
  return uiFaxEntryEdit(info, message, wParam, lParam, row, param);
}

// Builds a temporary record with just the fields that the summary needs and lets
// uiMakeAdrComModeString word it. It acts when the page is shown and ignores other messages.
int uiSendInfoTextGroup(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl*, const void*) {
  if (info == nullptr || !uiIsShowMessage(message, lParam)) return 0;
  LONG kind = 0;
  if (!uiFaxReadItem(info, kItemNumberKind, &kind)) return 0;
  // A short number gets no summary, and the line is emptied so that the text of an earlier fax
  // number does not remain.
  if (kind == 1) {
    SetDlgItemTextW(info->dialog, kSendEntrySettings, u"");
    return 0;
  }
  FaxAddressData entry{};
  LONG mode = 0, setting = 0, box = 0, line = 0;
  // The box number is read only when the setting is 1 and otherwise stays 0. If a needed read
  // fails, the text already shown is left as it is.
  if (!uiFaxReadItem(info, kItemMode, &mode) || !uiFaxReadItem(info, kItemSetting, &setting) ||
      (setting == 1 && !uiFaxReadItem(info, kItemBox, &box)) || !uiFaxReadItem(info, kItemLineKind, &line)) {
    return 0;
  }
  entry.commMode = static_cast<WORD>(mode);
  entry.commSetting = static_cast<WORD>(setting);
  entry.boxNumber = static_cast<WORD>(box);
  entry.lineKind = static_cast<WORD>(line);
  // Only the presence of a code is passed on: "1" stands for any text and a zero character for
  // none, so the real codes do not get into the summary.
  entry.fCode[0] = uiFaxReadText(info, kItemFCode).empty() ? u'\0' : u'1';
  entry.pCode[0] = uiFaxReadText(info, kItemFCodePassword).empty() ? u'\0' : u'1';
  WORD controller = 0;
  uiCom_GetFaxControlerKind(info->dialog, &controller);
  const std::u16string text = uiMakeAdrComModeString(entry, u" ", controller);
  SetDlgItemTextW(info->dialog, kSendEntrySettings, text.c_str());
  return 0;
}

namespace {

// Hour and minute below 10 with a leading zero.
void uiSendTimeDisp(MsgInfo* info) {
  // Both fields are rewritten whichever of them changed. The items come from the literals 0x709
  // and 0x70A, which must match the hour and minute items in the page's row table.
  for (const auto& [control, item] : {std::pair{kSendHour, DDMID{0x709}}, std::pair{kSendMinute, DDMID{0x70A}}}) {
    LONG value = 0;
    if (!uiFaxReadItem(info, item, &value)) continue;
    WCHAR text[8] = {};
    // 7 is shown as "07" and 12 as "12".
    const std::u16string shown = kvt::codepage::ToWide((value < 10 ? "0" : "") + std::to_string(value));
    // At most seven characters are copied, so the last element of the zeroed buffer still ends the
    // text.
    std::char_traits<char16_t>::copy(text, shown.c_str(), std::min<size_t>(shown.size(), 7));
    SetDlgItemTextW(info->dialog, control, text);
  }
}

}  // namespace

int uiSendTimeEditBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  const int result = uiEdit(info, message, wParam, lParam, row, param);
  // Read after uiEdit, so the spinning flag is the one that call left behind.
  const UiEditKeepData* keep = uiEditGetKeepData(info->dialog, row->controlId);
  const bool spinning = keep != nullptr && keep->spinning != 0;
  // Leaving the edit normally pads the number; while a spin is in progress the padding is left to
  // the spin handler.
  if (uiIsShowMessage(message, lParam) || (message == WM_COMMAND && SendPageEntryCommand(wParam) == EN_KILLFOCUS && !spinning)) {
    uiSendTimeDisp(info);
  }
  return result;
}

// Makes the time wrap round at its ends. A position at an end, while the item already holds that
// end, means that the user pressed on past it. With a range of 0 to 59 and a stored 0, another
// step down gives position 0 again and is turned into 59.
int uiSetSendTimeSpin(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBPOSITION && row->dspCount > 0) {
    LONG minimum = 0, maximum = 0, value = 0;
    const auto position = static_cast<SHORT>(HIWORD(wParam));
    // The item must be read before uiSpin, because that test needs the value from before this
    // step.
    if (uiGetMinMax(info, row, &minimum, &maximum) && uiFaxReadItem(info, row->dsp[0].ddmId, &value)) {
      HWND updown = GetDlgItem(info->dialog, row->controlId);
      if (position == minimum && value == minimum) {
        // The control and the message both get the wrapped position: the control so that the next
        // step starts there, the message so that uiSpin works with the same number.
        SendMessageW(updown, UDM_SETPOS, 0, static_cast<LPARAM>(MAKELONG(maximum, 0)));
        wParam = static_cast<WPARAM>(MAKELONG(SB_THUMBPOSITION, maximum));
      } else if (position == maximum && value == maximum) {
        SendMessageW(updown, UDM_SETPOS, 0, static_cast<LPARAM>(MAKELONG(minimum, 0)));
        wParam = static_cast<WPARAM>(MAKELONG(SB_THUMBPOSITION, minimum));
      }
    }
  }
  const int result = uiSpin(info, message, wParam, lParam, row, param);
  // Runs after uiSpin so that the padded text is the last one written to the fields.
  if (message == WM_VSCROLL) uiSendTimeDisp(info);
  return result;
}
