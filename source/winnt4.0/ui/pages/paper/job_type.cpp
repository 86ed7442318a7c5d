/*
 * Runs the rows of the job-type dialogs, where the user ID, password, document name, box number
 * and delay time are edited. Each row handler takes the framework's message, picks the edit record
 * or item that fits the printer's capability bits and the stored job type, and hands the rest to
 * uiEdit, uiButton or the common handler. Empty or out-of-range input is caught before that
 * hand-over, and returning 1 then keeps the generic handler from running. What the handlers share
 * is the stored items, read and written by item ID, and the keep data of each edit control, whose
 * messageOnScreen mark stops a second warning while one is open.
 */
#include "pages/paper/job_type.h"

#include "core/devmode/ddm_access.h"
#include "core/handle/select_item_info.h"
#include "core/preconfig/preconfig.h"
#include "core/util/resource_service.h"
#include "framework/button_child.h"
#include "framework/button_control.h"
#include "framework/dispatch.h"
#include "framework/edit_control.h"
#include "framework/lifecycle.h"
#include "framework/page_tables.h"
#include "framework/redisplay.h"
#include "framework/simple_controls.h"
#include "framework/ui_message.h"
#include "framework/ui_numbers.h"
#include "pages/paper/paper_common.h"
#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/user/user_messages.h"
#include "platform/win/codepage.h"
#include "platform/win/memory.h"

#include <cstdio>

namespace {

// The item IDs, and the control IDs 1549, 1552, 3371 and 3374 below, appear again as plain numbers
// in the row tables of job_type_rows.cpp. A change on one side has to be made on the other, or a
// handler reads a different control or item than its row shows.
constexpr DDMID kJobType = 0x14E;
constexpr DDMID kJobTypeUserId = 0x1409;
constexpr DDMID kPassword4 = 0x140A, kPassword12 = 0x1427;
constexpr DDMID kJobTypeBoxNumber = 0x1B3;
constexpr DDMID kBoxPassword4 = 0x1B4, kBoxPassword20 = 0x742;
constexpr DDMID kDelayHour = 0x1C3, kDelayMinute = 0x1C4;
constexpr LONG kUserIdEdit = 1549, kDocNameEdit = 1552, kJobTypeText = 1555;
constexpr LONG kHourEdit = 3371, kMinuteEdit = 3374;
// Masks for capabilities[0]: the first selects the 24-character user ID and document name instead
// of 8 and 12, the second the 12 and 20 digit passwords instead of 4.
constexpr DWORD kLongUserIds = 0x2;
constexpr DWORD kLongPasswords = 0x40000000;
constexpr LONG kBoxJob = 3;
constexpr UINT kJobTypeCaption = 265, kSettingLine = 706, kJobTypeNone = 306;
constexpr int kJobTypeMessageChars = 1024;
constexpr int kJobTypeNameChars = 256;
// Enough for an emptiness test: a longer text comes back cut to this length but is still not
// empty.
constexpr DWORD kEmptyCheckChars = 24;
constexpr DWORD kBoxDocNameChars = 25;

// These lists carry no length, so the closing 0 has to stay last.
constexpr UINT kNames1[] = {9235, 9220, 9234, 9221, 0};
constexpr UINT kLongNames2[] = {9222, 0};
constexpr UINT kJobTypeDigits[] = {9219, 0};
constexpr UINT kNoDoubleByte[] = {9233, 0};
const UiEditStr kLongName = {kNames1, kLongNames2, nullptr, nullptr, 425, 0};
const UiEditStr kShortName = {kNames1, kNoDoubleByte, nullptr, nullptr, 445, 0};
const UiEditStr kPasswordChars = {kJobTypeDigits, kNoDoubleByte, nullptr, nullptr, UI_EDIT_NO_MESSAGE, 0};
const UiEditStr kBoxNumberChars = {kJobTypeDigits, kNoDoubleByte, nullptr, nullptr, 4726, 0};

constexpr WORD kText = UI_EDITF_TEXT;
constexpr WORD kEmptyAllowed = UI_EDITF_LOOSE;
constexpr WORD kNoBlankOnly = UI_EDITF_NO_BLANK_ONLY;
constexpr WORD kEveryKey = UI_EDIT_VALIDATE_KEYS;
constexpr WORD kScrambled = UI_EDITF_SCRAMBLED;

const UiData* JobTypeSheetOf(const MsgInfo* info) { return uiGetUiData(info->dialog); }

// Without sheet data the answer is true, so callers fall to the long records and the wide password
// items.
bool JobTypeCapable(const MsgInfo* info, DWORD bit) {
  const UiData* data = JobTypeSheetOf(info);
  return data == nullptr || (data->capabilities[0] & bit) != 0;
}

std::u16string JobTypeControlText(HWND dialog, LONG controlId, DWORD chars) {
  // One extra place for the terminator, which GetDlgItemTextW counts in its size. The resize then
  // cuts the string to the characters copied; a failed call returns 0 and gives an empty text.
  std::u16string text(chars + 1, u'\0');
  const int length = GetDlgItemTextW(dialog, controlId, text.data(), static_cast<int>(chars) + 1);
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}

bool IsEditEmpty(const MsgInfo* info, LONG controlId, DWORD chars = kEmptyCheckChars) {
  return JobTypeControlText(info->dialog, controlId, chars).empty();
}

// The choices of an item, made for this dialog and released with the guard.
class Choices {
 public:
  Choices(const MsgInfo* info, DDMID id) : dialog_(info->dialog), id_(id) {
    // The result is not looked at: select_ starts as null, and the accessors below answer a null
    // table with an empty text.
    uiTabSelInfoMakeTbl(info->dialog, resource_get_hInstance(), info->ddd, id, 0, 0, &select_);
  }
  ~Choices() {
    // The release goes by dialog and item ID, not by pointer, so the guard must end while the
    // dialog it was made for is still the right key.
    if (select_ != nullptr) uiTabFreeSelInfoByAppointDdmId(dialog_, id_);
  }
  Choices(const Choices&) = delete;
  Choices& operator=(const Choices&) = delete;
  const CdmSelectItemInfo* get() const { return select_; }
  std::u16string ItemName() const {
    return select_ == nullptr || select_->name == nullptr ? std::u16string() : std::u16string(select_->name);
  }
  // The name of the choice whose device value is value.
  std::u16string NameOfValue(LONG value) const {
    for (LONG i = 0; select_ != nullptr && i < select_->count; ++i) {
      // The search compares device values, not positions, so the choice for value 3 is found
      // wherever it stands in the list. The first match wins, and no match gives an empty text.
      if (static_cast<LONG>(cdmGetSelectItemDevData(select_, i)) != value) continue;
      const LPCWSTR name = cdmGetSelectItemName(select_, i);
      return name == nullptr ? std::u16string() : std::u16string(name);
    }
    return {};
  }
  std::u16string NameAt(LONG index) const {
    const LPCWSTR name = select_ == nullptr ? nullptr : cdmGetSelectItemName(select_, index);
    return name == nullptr ? std::u16string() : std::u16string(name);
  }

 private:
  HWND dialog_;
  DDMID id_;
  CdmSelectItemInfo* select_ = nullptr;
};

// String 706 ("%s: %s") filled with a setting's name and value; empty when it cannot be loaded.
std::u16string SettingLine(const std::u16string& name, const std::u16string& value) {
  WCHAR format[kJobTypeNameChars] = {};
  if (LoadStringW(resource_get_hInstance(), kSettingLine, format, kJobTypeNameChars) <= 0) return {};
  std::u16string line;
  const std::u16string pattern(format);
  size_t next = 0;
  int inserted = 0;
  for (size_t at = pattern.find(u"%s"); at != std::u16string::npos; at = pattern.find(u"%s", next)) {
    line += pattern.substr(next, at - next);
    line += inserted++ == 0 ? name : value;
    next = at + 2;
    if (inserted == 2) break;
  }
  return line + pattern.substr(next);
}

void JobTypeWarn(MsgInfo* info, LPCWSTR text) {
  uiMsgWindow(info->dialog, kJobTypeCaption, nullptr, MB_OK | MB_ICONWARNING, UI_MSG_NO_STRING, text);
}

// Cancel with an empty user ID or box number: message 711 and, unless enforced, the job type 0.
void local_UserIDNULLErrCANCEL(MsgInfo* info) {
  const Choices jobTypes(info, kJobType);
  // Value 0 is the job type the cancel falls back to, so the message names that choice and not the
  // current one. The cut drops the part of its name from the last carriage return on.
  const std::u16string line = SettingLine(jobTypes.ItemName(), local_CutStr(jobTypes.NameOfValue(0)));
  LPWSTR text = nullptr;
  if (uiMakeMsg(nullptr, &text, kJobTypeMessageChars, UI_MSG_JOB_TYPE_RESET, line.c_str())) {
    JobTypeWarn(info, text);
    GlobalFree(text);
  }
  const UiData* data = JobTypeSheetOf(info);
  // A job type enforced by the preconfiguration stays as it is, although the message has been
  // shown. Missing sheet data or a missing model counts as not enforced, and the reset is written.
  if (data == nullptr || data->ddd == nullptr || !PreConfig_IsEnforcedProperty(kJobType, data->ddd->preConfig)) {
    kvt::paper::WriteItem(info, kJobType, DdmTypeU16, 0);
  }
}

// OK with an empty user ID: message 701 with the job type, its current choice and the user ID line.
void local_DspUserIDNULLErrMsgOK(MsgInfo* info) {
  const Choices jobTypes(info, kJobType);
  const Choices userId(info, kJobTypeUserId);
  WCHAR none[kJobTypeNameChars] = {};
  LoadStringW(resource_get_hInstance(), kJobTypeNone, none, kJobTypeNameChars);
  LONG current = 0;
  kvt::paper::ReadItem(info, kJobType, &current);
  // The user ID line shows the "none" text of string 306 as its value, because this message
  // appears only while the ID is empty.
  const std::u16string line = SettingLine(userId.ItemName(), none);
  const std::u16string jobName = jobTypes.ItemName();
  const std::u16string choice = local_CutStr(jobTypes.NameOfValue(current));
  LPWSTR text = nullptr;
  if (uiMakeMsg(nullptr, &text, kJobTypeMessageChars, UI_MSG_EMPTY_USER_ID_OK, jobName.c_str(), choice.c_str(),
                line.c_str())) {
    JobTypeWarn(info, text);
    GlobalFree(text);
  }
}

void WriteEmptyText(MsgInfo* info, DDMID id) {
  const WCHAR empty[1] = {u'\0'};
  const WCHAR* value = empty;
  // A text item is passed as the address of a pointer to the text, with the size in bytes
  // including the terminator; an empty text is therefore one WCHAR long.
  ddm_SetValue(id, info->devmode, info->printerData, DdmTypeWStr, sizeof(WCHAR), &value);
}

// Clears the password item that uiDspSec_PasswordEditBox shows for the same capability, so both
// have to choose by the same bit.
void local_SetPasswordNULL(MsgInfo* info) { WriteEmptyText(info, JobTypeCapable(info, kLongPasswords) ? kPassword12 : kPassword4); }

void SetLimit(const MsgInfo* info, const UiControlTbl* row, const UiEditInfo& edit) {
  SendMessageW(GetDlgItem(info->dialog, row->controlId), EM_LIMITTEXT, edit.limit, 0);
}

// A row of several items shows the one of its record.
void ShowItem(const MsgInfo* info, const UiControlTbl* row, DDMID id) {
  for (DWORD i = 0; i < row->dspCount; ++i) {
    if (row->dsp[i].ddmId == id) uiTabSetDspPos(info->dialog, row, static_cast<LONG>(i));
  }
}

int WithRecord(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
               const UiEditInfo& edit) {
  // The one-entry table lives on the stack and is valid only until uiEdit returns. It lets a
  // handler choose its record at each message, where a row table could name just one.
  const UiEditTbl table = {&edit};
  return uiEdit(info, message, wParam, lParam, row, &table);
}

int PasswordRow(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, DDMID id,
                const UiEditInfo& edit) {
  if (uiIsShowMessage(message, lParam)) {
    // The item is chosen first, since the row lists both the short and the wide password and the
    // data fetched next should belong to the one in use. The limit then follows the same record: 4
    // digits, or 12 or 20.
    ShowItem(info, row, id);
    uiGetDmIdData(info, row);
    SetLimit(info, row, edit);
  }
  return WithRecord(info, message, wParam, lParam, row, edit);
}

// 1 valid; a refused number shows message 446 once, the stored value again and the focus.
BOOL local_KBoxNumValidation(MsgInfo* info, const UiControlTbl* row, const UiEditInfo& edit) {
  HWND control = GetDlgItem(info->dialog, row->controlId);
  UiDmData* current = uiGetNowDmData(info->dialog, row);
  UiEditKeepData* keep = uiEditGetKeepData(info->dialog, row->controlId);
  // A missing or disabled control, or one without data, has nothing to check and counts as valid,
  // so it cannot hold up OK.
  if (control == nullptr || !IsWindowEnabled(control) || current == nullptr || keep == nullptr) return TRUE;
  // The last accepted number is put back into the item before the typed one is judged. After a
  // refusal the redisplay further down can then show it again.
  if (keep->stored != nullptr) {
    const WCHAR* stored = keep->stored;
    const auto bytes = static_cast<DWORD>((std::char_traits<WCHAR>::length(stored) + 1) * sizeof(WCHAR));
    ddm_SetValue(current->ddmId, info->devmode, info->printerData, DdmTypeWStr, bytes, &stored);
  }
  // One character more than the limit is read, so a text beyond the limit is not cut down to a
  // number that looks valid. Empty counts as valid here; the cancel path has its own check for it.
  const std::u16string typed = JobTypeControlText(info->dialog, row->controlId, edit.limit + 1);
  if (typed.empty()) return TRUE;
  const Choices boxes(info, kJobTypeBoxNumber);
  // Index 1 is the second choice of the box item, and the digits after the carriage return in its
  // name give the upper end. Without such a choice the limit is UI_LARGEST_BOX_DEFAULT, so 500
  // passes and 501 is refused.
  const LONG largest = local_LargestBoxNumber(boxes.NameAt(1).c_str());
  LPWSTR checked = nullptr;
  // Both checks are needed: the edit record judges the characters, the range check the value, so
  // "0" fails on range alone. The text returned in checked belongs to this function and is
  // released on either outcome.
  const bool valid = uiEditGetInputData(info, row, nullptr, &checked, &edit, TRUE) == UI_EDIT_VALID &&
                     local_IsBoxNumberInRange(typed, largest);
  GlobalFree(checked);
  if (valid) return TRUE;
  if (keep->messageOnScreen == 0) {
    keep->messageOnScreen = 1;
    LPWSTR text = nullptr;
    if (uiMakeMsg(nullptr, &text, kJobTypeMessageChars, UI_MSG_BOX_NUMBER_RANGE, boxes.ItemName().c_str(), LONG{1},
                  largest)) {
      JobTypeWarn(info, text);
      GlobalFree(text);
    }
    uiEditSetNowDataToControl(info, row, &edit);
    SetFocus(control);
  }
  keep->messageOnScreen = 0;
  return FALSE;
}

void local_DelayTimePadding(MsgInfo* info) {
  const struct {
    DDMID id;
    LONG controlId;
  } kFields[] = {{kDelayHour, kHourEdit}, {kDelayMinute, kMinuteEdit}};
  for (const auto& field : kFields) {
    LONG value = 0;
    // Only 0 to 9 need a leading zero, so a stored 5 is shown as "05" and 10 or more stays as it
    // is. The item itself is unchanged; just the text in the control is replaced. An item that
    // cannot be read is passed over without stopping the other field.
    if (!kvt::paper::ReadItem(info, field.id, &value) || value < 0 || value >= 10) continue;
    const WCHAR padded[3] = {u'0', static_cast<WCHAR>(u'0' + value), u'\0'};
    SetDlgItemTextW(info->dialog, field.controlId, padded);
  }
}

}  // namespace

// The records differ in length, character lists and flags. A box number has no kEmptyAllowed,
// unlike the other records, and the user ID and box number refuse a text of blanks only. The 12
// and 20 digit passwords also carry kScrambled, as their items hold the scrambled form, while the
// 4 digit ones do not.
const UiEditInfo EditInfoUserIdLong = {kText | kNoBlankOnly | kEmptyAllowed, 24, &kLongName, nullptr,
                                       UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoUserIdShort = {kText | kNoBlankOnly | kEmptyAllowed, 8, &kShortName, nullptr,
                                        UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoDocNameLong = {kText | kEmptyAllowed, 24, &kLongName, nullptr, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoDocNameShort = {kText | kEmptyAllowed, 12, &kShortName, nullptr, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoPassword4 = {kText | kEmptyAllowed | kEveryKey, 4, &kPasswordChars, nullptr,
                                      UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoPassword12 = {kText | kEmptyAllowed | kEveryKey | kScrambled, 12, &kPasswordChars, nullptr,
                                       UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoBoxPassword4 = {kText | kEmptyAllowed | kEveryKey, 4, &kPasswordChars, nullptr,
                                         UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoBoxPassword20 = {kText | kEmptyAllowed | kEveryKey | kScrambled, 20, &kPasswordChars,
                                          nullptr, UI_EDIT_CHECK_ALL};
const UiEditInfo EditInfoStowelBoxNum = {kText | kNoBlankOnly, 3, &kBoxNumberChars, nullptr, 0x35};

// Choice names can hold two parts split by a carriage return. For "A\rB" this gives "A", which
// goes into messages, and local_AfterLastCR gives "B", which goes into the dialog text or is read
// as a number.
std::u16string local_CutStr(const std::u16string& text) {
  const size_t at = text.rfind(u'\r');
  return at == std::u16string::npos ? text : text.substr(0, at);
}

std::u16string local_AfterLastCR(const std::u16string& text) {
  const size_t at = text.rfind(u'\r');
  return at == std::u16string::npos ? text : text.substr(at + 1);
}

BOOL local_IsBoxNumberInRange(const std::u16string& typed, LONG largest) {
  // Ten digits at most keep the sum within 9999999999, which a LONGLONG holds, so the loop cannot
  // overflow. Leading zeros count towards the ten: "007" is 7 and passes, eleven digits fail
  // whatever their value.
  if (typed.empty() || typed.size() > 10) return FALSE;
  LONGLONG number = 0;
  for (char16_t c : typed) {
    if (c < u'0' || c > u'9') return FALSE;
    number = number * 10 + (c - u'0');
  }
  return number >= 1 && number <= largest ? TRUE : FALSE;
}

LONG local_LargestBoxNumber(LPCWSTR choiceName) {
  if (choiceName == nullptr) return UI_LARGEST_BOX_DEFAULT;
  const std::u16string digits = local_AfterLastCR(choiceName);
  // Checking against INT32_MAX first makes the cast at the end exact. A name ending in "\r300"
  // gives 300; one ending in letters, in 0 or in 2147483648 gives the default.
  if (!local_IsBoxNumberInRange(digits, INT32_MAX)) return UI_LARGEST_BOX_DEFAULT;
  LONGLONG number = 0;
  for (char16_t c : digits) number = number * 10 + (c - u'0');
  return static_cast<LONG>(number);
}

int uiDspSec_ChangeSecurityDocNameEditTbl(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam,
                                          const UiControlTbl* row, const void*) {
  if (info == nullptr || row == nullptr) return 0;
  LONG jobType = 0;
  kvt::paper::ReadItem(info, kJobType, &jobType);
  // Job type 3 takes the 24-character record even on a model without the long user ID bit. The
  // type is read at each message, so the record follows a change of the stored job type; an
  // unreadable item counts as type 0.
  const UiEditInfo& edit =
      JobTypeCapable(info, kLongUserIds) || jobType == kBoxJob ? EditInfoDocNameLong : EditInfoDocNameShort;
  if (uiIsShowMessage(message, lParam)) SetLimit(info, row, edit);
  return WithRecord(info, message, wParam, lParam, row, edit);
}

int uiSecDsp_UserNameEditBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                             const void*) {
  if (info == nullptr || row == nullptr) return 0;
  const UiEditInfo& edit = JobTypeCapable(info, kLongUserIds) ? EditInfoUserIdLong : EditInfoUserIdShort;
  const bool show = uiIsShowMessage(message, lParam) != FALSE;
  // The cancel warning and reset come before the generic handler has seen the message, while the
  // control still holds what the user left in it.
  if (uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_RESET) && IsEditEmpty(info, kUserIdEdit)) {
    local_UserIDNULLErrCANCEL(info);
  }
  if (show) SetLimit(info, row, edit);
  // An empty ID stops the OK check here: the warning is shown and 1 is returned without calling
  // uiEdit.
  if (message == UIMSG_OKCHECK && IsEditEmpty(info, kUserIdEdit)) {
    local_DspUserIDNULLErrMsgOK(info);
    return 1;
  }
  const int result = WithRecord(info, message, wParam, lParam, row, edit);
  // This test has to follow uiEdit, so that it sees the text the control holds after the show
  // message was handled. Without a user ID the stored password is emptied as well.
  if (show && IsEditEmpty(info, kUserIdEdit)) local_SetPasswordNULL(info);
  return result;
}

int uiDspSec_PasswordEditBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                             const void*) {
  if (info == nullptr || row == nullptr) return 0;
  const bool wide = JobTypeCapable(info, kLongPasswords);
  return PasswordRow(info, message, wParam, lParam, row, wide ? kPassword12 : kPassword4,
                     wide ? EditInfoPassword12 : EditInfoPassword4);
}

int uiStowelBoxPasswordDsp_Proc(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                                const void*) {
  // Unlike the job password row, this one does nothing without sheet data, so the true that
  // JobTypeCapable gives in that case never picks an item here.
  if (info == nullptr || row == nullptr || JobTypeSheetOf(info) == nullptr) return 0;
  const bool wide = JobTypeCapable(info, kLongPasswords);
  return PasswordRow(info, message, wParam, lParam, row, wide ? kBoxPassword20 : kBoxPassword4,
                     wide ? EditInfoBoxPassword20 : EditInfoBoxPassword4);
}

int uiStowelBoxNumDsp_Proc(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                           const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  if (uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_RESET) && IsEditEmpty(info, row->controlId)) {
    local_UserIDNULLErrCANCEL(info);
  }
  const bool killFocus = message == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS;
  // The number is checked both when the field loses the focus and at OK, since OK can come without
  // a focus change. A refusal returns 1 and the common handler does not get the message.
  if ((killFocus || message == UIMSG_OKCHECK) && !local_KBoxNumValidation(info, row, EditInfoStowelBoxNum)) return 1;
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

int uiStowelDsp_OKButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param) {
  if (info == nullptr) return 0;
  LONG jobType = 0;
  HWND docName = GetDlgItem(info->dialog, kDocNameEdit);
  // A box job needs a document name, but only while its field exists and is enabled. Other job
  // types and a filled field go straight on to uiButton, which handles the press.
  if (message == WM_COMMAND && kvt::paper::ReadItem(info, kJobType, &jobType) && jobType == kBoxJob &&
      docName != nullptr && IsWindowEnabled(docName) && IsEditEmpty(info, kDocNameEdit, kBoxDocNameChars)) {
    UiEditKeepData* keep = uiEditGetKeepData(info->dialog, kDocNameEdit);
    if (keep != nullptr && keep->messageOnScreen == 0) {
      keep->messageOnScreen = 1;
      uiMsgWindow(info->dialog, kJobTypeCaption, nullptr, MB_OK | MB_ICONWARNING, UI_MSG_BOX_NO_DOCUMENT, nullptr);
      // The text last shown comes back in place of the empty one, and the focus moves there for a
      // correction. The return of 1 keeps the press from uiButton, also while the warning is
      // already open.
      SetWindowTextW(docName, keep->shown == nullptr ? u"" : keep->shown);
      SetFocus(docName);
      keep->messageOnScreen = 0;
    }
    return 1;
  }
  return uiButton(info, message, wParam, lParam, row, param);
}

int uiDlyDsp_TimeEditBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  // The common handler runs first, because the padding reads the stored item and rewrites the
  // control's text; the other way round it would work on the old value.
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  const UiEditKeepData* keep = uiEditGetKeepData(info->dialog, row->controlId);
  // A focus loss while the spin is turning the value is left out; the spin handler pads the fields
  // itself after each scroll.
  const bool killFocus = message == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS && (keep == nullptr || keep->spinning == 0);
  if (uiIsShowMessage(message, lParam) || killFocus) local_DelayTimePadding(info);
  return result;
}

int uiDlyDsp_TimeSpin(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  WPARAM forwarded = wParam;
  if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBPOSITION && row->dspCount > 0) {
    LONG minimum = 0, maximum = 0, stored = 0;
    // The position travels in the high word, and the cast through SHORT keeps a negative one
    // negative.
    const auto position = static_cast<LONG>(static_cast<SHORT>(HIWORD(wParam)));
    HWND spin = GetDlgItem(info->dialog, row->controlId);
    if (uiGetMinMax(info, row, &minimum, &maximum) && kvt::paper::ReadItem(info, row->dsp[0].ddmId, &stored)) {
      // The time wraps round at both ends; the generic handler takes the new position.
      LONG wrapped = position;
      // A step past an end arrives as the end itself, so it is told from a normal arrival by the
      // stored value, still the old one here. With limits 0 and 23, position 0 while 0 is stored
      // becomes 23, but position 0 coming from 1 stays 0.
      if (position == minimum && stored == minimum) wrapped = maximum;
      if (position == maximum && stored == maximum) wrapped = minimum;
      if (wrapped != position) {
        // Both the control and the forwarded message need the new position, or the arrows and the
        // stored time would part. For 23 the forwarded value is 0x00170004: 23 in the high word,
        // SB_THUMBPOSITION in the low one.
        SendMessageW(spin, UDM_SETPOS32, 0, wrapped);
        forwarded = static_cast<WPARAM>(SB_THUMBPOSITION | static_cast<WORD>(wrapped) << 16);
      }
    }
  }
  const int result = uiCallCommonHandler(info, message, forwarded, lParam, row, param);
  if (message == WM_VSCROLL) local_DelayTimePadding(info);
  return result;
}

INT_PTR uiDlgPrintTypeCommon_InitDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo,
                                        DspPrpInfo* prp) {
  // The common start-up runs first and its result is returned in every case. The text for the
  // current job type is added only when the dialog has its MsgInfo, and info->dialog is filled
  // before Choices needs it as its key.
  const INT_PTR result = uiMsg_InitDialogChildDlg(dialog, message, wParam, lParam, dialogNo, prp);
  if (prp == nullptr || prp->info == nullptr) return result;
  MsgInfo* info = prp->info;
  if (info->dialog == nullptr) info->dialog = dialog;
  LONG current = 0;
  if (kvt::paper::ReadItem(info, kJobType, &current)) {
    const Choices jobTypes(info, kJobType);
    SetDlgItemTextW(dialog, kJobTypeText, local_AfterLastCR(jobTypes.NameOfValue(current)).c_str());
  }
  return result;
}
