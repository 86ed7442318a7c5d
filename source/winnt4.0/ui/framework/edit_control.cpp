#include "framework/edit_control.h"

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_helpers.h"
#include "core/scrambler/scrambler.h"
#include "core/ui_services/ui_data.h"
#include "core/ui_services/ui_number_text.h"
#include "core/ui_services/ui_services.h"
#include "core/util/resource_service.h"
#include "framework/button_child.h"
#include "framework/change_cycle.h"
#include "framework/control_common.h"
#include "framework/dispatch.h"
#include "framework/keep_data.h"
#include "framework/page_tables.h"
#include "framework/redisplay.h"
#include "framework/simple_controls.h"
#include "framework/ui_message.h"
#include "framework/edit_units.h"
#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/user/user_messages.h"
#include "platform/win/codepage.h"
#include "platform/win/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace {

// The focus moves to Cancel, of a child dialog or of the sheet that holds the page: the user throws
// the input away, so leaving the edit for it checks nothing (as deactivation by Cancel checks nothing).
bool FocusGoesToCancel(HWND dialog) { return uiFocusOnCancel(dialog) || uiFocusOnCancel(GetParent(dialog)); }

// The focus moves to OK or Apply of the sheet that holds the page, and leaving the page checks the
// edit at least as strictly as leaving the edit: that check reports a refused input, so leaving
// the edit checks nothing (else the user is told the same fault twice).
bool FocusGoesToSheetCheck(HWND dialog, const UiEditInfo* edit) {
  HWND focus = GetFocus();
  HWND frame = GetParent(dialog);
  if (focus == nullptr || frame == nullptr) return false;
  if (focus != GetDlgItem(frame, IDOK) && focus != GetDlgItem(frame, IDC_PS_APPLYNOW)) return false;
  return (edit->checkMask & UI_EDIT_CHECK_KILLACTIVE) != 0 || (edit->checkMask & UI_EDIT_CHECK_KILLFOCUS) == 0;
}

constexpr LONG kCancelKind = 2;
constexpr UINT kCaption = 265;
constexpr int kMessageChars = 512;
constexpr DDMID kMailAddressItem = 0x141B;

// The sheets whose keystroke validation is running: it must not run again inside itself.
std::set<const UiData*>& ValidatingSheets() {
  static std::set<const UiData*> sheets;
  return sheets;
}

// Overwrites a text before its block goes back, so that no typed password stays in memory.
void EditControlWipe(LPWSTR text) {
  if (text == nullptr) return;
  volatile WCHAR* p = text;
  while (*p != u'\0') *p++ = u'\0';
}

LPWSTR Copy(const std::u16string& text) {
  auto* block = static_cast<LPWSTR>(GlobalAlloc(GPTR, (text.size() + 1) * sizeof(WCHAR)));
  if (block != nullptr) std::memcpy(block, text.c_str(), text.size() * sizeof(WCHAR));
  return block;
}

void Replace(LPWSTR* slot, const std::u16string& text) {
  EditControlWipe(*slot);
  GlobalFree(*slot);
  *slot = Copy(text);
}

std::u16string ControlText(HWND control, DWORD limit) {
  std::u16string text(static_cast<size_t>(limit) + 1, u'\0');
  const int length = GetWindowTextW(control, text.data(), static_cast<int>(limit) + 1);
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}

bool IsText(const UiEditInfo* edit) { return (edit->flags & UI_EDITF_TEXT) != 0; }

SHORT DisplayUnit(const MsgInfo* info) {
  const UiData* data = uiGetUiData(info->dialog);
  return data == nullptr ? 0 : data->displayUnit;
}

const UiData* SheetOf(const MsgInfo* info) { return uiGetUiData(info->dialog); }

// The stored text of a password item scrambled, of others as typed; false when scrambling fails.
bool StoredForm(const UiEditInfo* edit, const std::u16string& typed, std::u16string* stored) {
  if ((edit->flags & UI_EDITF_SCRAMBLED) == 0 || typed.empty()) {
    *stored = typed;
    return true;
  }
  LPWSTR scrambled = nullptr;
  if (!qvlib_EncodeOrDecodeData(1, typed.c_str(), &scrambled)) return false;
  *stored = scrambled;
  GlobalFree(scrambled);
  return true;
}

// Hands a text (stored form) to the change cycle.
int StoreText(MsgInfo* info, const UiControlTbl* row, const std::u16string& stored) {
  UiDmData* current = uiGetNowDmData(info->dialog, row);
  if (current == nullptr) return UI_SET_ERROR;
  DDMID* changed = nullptr;
  const int result = uiSetRightData(info, row, current, current->type, stored.c_str(), &changed);
  if (result == UI_SET_STORED) {
    uiSetUpDateMsgInfo(info, TRUE, changed, row);
  } else if (changed != nullptr) {
    GlobalFree(changed);
  }
  return result;
}

// The text of an input message: messages about a range take the item's title and limits as ordered
// inserts (the range of a text is its length: the record's limit when the item names none); any
// other message is its plain string. Empty when the string is missing or the text does not fit.
std::u16string InputMessageText(MsgInfo* info, const UiControlTbl* row, const UiEditInfo* edit) {
  const LONG id = edit->str->messageId;
  LONG minimum = 0, maximum = static_cast<LONG>(edit->limit);
  uiGetMinMax(info, row, &minimum, &maximum);
  // A text is held to the edit's own limit where that is shorter than the item's (a short name).
  if (IsText(edit)) maximum = std::min(maximum, static_cast<LONG>(edit->limit));
  const CdmSelectItemInfo* select = uiGetNowSelInfo(info->dialog, row);
  const LPCWSTR title = cdmGetSelectFuncName(select) != nullptr ? cdmGetSelectFuncName(select) : u"";
  LPWSTR made = nullptr;
  BOOL ok = TRUE;
  switch (id) {
    case 425: ok = uiMakeMsg(nullptr, &made, kMessageChars, id, title, minimum, maximum, maximum, maximum / 2); break;
    case 445:
    case 447:
    case 743: ok = uiMakeMsg(nullptr, &made, kMessageChars, id, title, minimum, maximum); break;
    case 737: ok = uiMakeMsg(nullptr, &made, kMessageChars, id, title, maximum); break;
    case 738: {
      // A mail address needs at least one character.
      const LONG least = row->dspCount > 0 && row->dsp[0].ddmId == kMailAddressItem ? 1 : minimum;
      ok = uiMakeMsg(nullptr, &made, kMessageChars, id, title, least, maximum);
      break;
    }
    default: {
      WCHAR text[kMessageChars] = {};
      if (LoadStringW(resource_get_hInstance(), static_cast<UINT>(id), text, kMessageChars) <= 0) return {};
      return text;
    }
  }
  if (!ok || made == nullptr) return {};
  std::u16string text(made);
  GlobalFree(made);
  return text;
}

// An input message with caption 265 and the warning icon; one at a time. A text refused for a
// character names that character after the rule's message.
BOOL uiEditErrMsgWindow(MsgInfo* info, const UiControlTbl* row, const UiEditInfo* edit, UiEditKeepData* keep) {
  if (keep == nullptr || keep->messageOnScreen != 0 || edit->str == nullptr ||
      edit->str->messageId == UI_EDIT_NO_MESSAGE) {
    return FALSE;
  }
  std::u16string text = InputMessageText(info, row, edit);
  if (text.empty()) return FALSE;
  if (IsText(edit)) {
    text += uiEditRefusedCharacterText(resource_get_hInstance(), edit->str,
                                       ControlText(GetDlgItem(info->dialog, row->controlId), edit->limit));
  }
  WCHAR caption[kMessageChars] = {};
  LoadStringW(resource_get_hInstance(), kCaption, caption, kMessageChars);
  keep->messageOnScreen = 1;
  MessageBoxW(info->dialog, text.c_str(), caption, MB_OK | MB_ICONWARNING);
  keep->messageOnScreen = 0;
  return TRUE;
}

// A value outside the item's range that the change cycle answers with the range message, without
// wrapping at the ends of 32 bits; false when the range covers every value.
bool OutsideRange(MsgInfo* info, const UiControlTbl* row, LONG* value) {
  LONG minimum = 0, maximum = 0;
  if (!uiGetMinMax(info, row, &minimum, &maximum)) return false;
  if (maximum < INT32_MAX) {
    *value = maximum + 1;
    return true;
  }
  if (minimum > INT32_MIN) {
    *value = minimum - 1;
    return true;
  }
  return false;
}

BOOL uiEditInit(MsgInfo* info, const UiControlTbl* row, const UiEditInfo* edit) {
  const UINT message = row->type == UI_CTL_COMBOBOX ? CB_LIMITTEXT : EM_LIMITTEXT;
  SendMessageW(GetDlgItem(info->dialog, row->controlId), message, edit->limit, 0);
  return TRUE;
}

void EditSetActive(MsgInfo* info, const UiControlTbl* row, const UiEditInfo* edit) {
  uiEditInit(info, row, edit);
  uiEditSetNowDataToControl(info, row, edit);
  if (uiEditGetKeepData(info->dialog, row->controlId) != nullptr) return;
  auto* keep = static_cast<UiEditKeepData*>(GlobalAlloc(GPTR, sizeof(UiEditKeepData)));
  if (keep == nullptr) return;
  const std::u16string shown = ControlText(GetDlgItem(info->dialog, row->controlId), edit->limit);
  keep->shown = Copy(shown);
  if (IsText(edit)) {
    std::u16string stored;
    keep->stored = StoredForm(edit, shown, &stored) ? Copy(stored) : nullptr;
  }
  if (uiTabAddCtlKeepDataX(UI_KEEP_EDITTEXT, info->dialog, row->controlId, uiTabKeepKey(info->dialog), keep) != 0) {
    EditControlWipe(keep->stored);
    EditControlWipe(keep->shown);
    GlobalFree(keep->stored);
    GlobalFree(keep->shown);
    GlobalFree(keep);
  }
}

int uiEditKillActive(MsgInfo* info, UINT message, LPARAM lParam, const UiControlTbl* row, const UiEditInfo* edit,
                     BOOL strict) {
  if (uiGetDialogButtonKind(info) == kCancelKind || uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_RESET)) {
    return 0;
  }
  return uiEditKillChange(info, row, edit, strict) == UI_SET_NOT_STORED ? 1 : 0;
}

// Keystrokes of a text edit reach the settings at once; a text longer than allowed is undone.
void uiEditEnChange(MsgInfo* info, const UiControlTbl* row, const UiEditInfo* edit) {
  UiEditKeepData* keep = uiEditGetKeepData(info->dialog, row->controlId);
  if (!IsText(edit) || keep == nullptr || keep->shown == nullptr) return;
  HWND control = GetDlgItem(info->dialog, row->controlId);
  const std::u16string typed = ControlText(control, edit->limit + 1);
  LONG minimum = 0, maximum = static_cast<LONG>(edit->limit);
  uiGetMinMax(info, row, &minimum, &maximum);
  const auto bytes = static_cast<LONG>(kvt::codepage::ToMultiByte(std::u16string_view(typed)).size());
  if (bytes > maximum || bytes > static_cast<LONG>(edit->limit)) {
    SetWindowTextW(control, keep->shown);
    return;
  }
  std::u16string stored;
  if (!StoredForm(edit, typed, &stored)) return;
  if (StoreText(info, row, stored) == UI_SET_STORED) Replace(&keep->shown, typed);
  const UiData* sheet = SheetOf(info);
  if ((edit->flags & UI_EDITF_LENGTH_UNIT) != 0 && IsWindowEnabled(control) && GetFocus() == control &&
      ValidatingSheets().insert(sheet).second) {
    uiEditKillChange(info, row, edit, TRUE);
    ValidatingSheets().erase(sheet);
  }
}

// Leaving the edit validates it (unless its spin is turning, its message is on screen or the focus
// goes where a check follows anyway); a keystroke stores a text. 0, or 1 for another notification.
int uiEditCommand(MsgInfo* info, WPARAM wParam, const UiControlTbl* row, const UiEditInfo* edit) {
  if (HIWORD(wParam) == EN_KILLFOCUS) {
    UiEditKeepData* keep = uiEditGetKeepData(info->dialog, row->controlId);
    if (keep != nullptr && keep->spinning == 0 && keep->messageOnScreen == 0 && !FocusGoesToCancel(info->dialog) &&
        !FocusGoesToSheetCheck(info->dialog, edit)) {
      uiEditKillChange(info, row, edit, (edit->checkMask & UI_EDIT_CHECK_KILLFOCUS) != 0);
    }
    return 0;
  }
  if (HIWORD(wParam) == EN_CHANGE) {
    uiEditEnChange(info, row, edit);
    return 0;
  }
  return 1;
}

}  // namespace

void uiEditSetActive(MsgInfo* info, const UiControlTbl* row, const UiEditInfo* edit) {
  if (info != nullptr && row != nullptr && edit != nullptr) EditSetActive(info, row, edit);
}

BOOL uiEditUnchangedNumber(MsgInfo* info, const UiControlTbl* row, const UiEditInfo* edit) {
  if (info == nullptr || row == nullptr || edit == nullptr || IsText(edit)) return FALSE;
  const UiEditKeepData* keep = uiEditGetKeepData(info->dialog, row->controlId);
  HWND control = GetDlgItem(info->dialog, row->controlId);
  return keep != nullptr && keep->shown != nullptr && control != nullptr &&
         ControlText(control, edit->limit + 1) == keep->shown;
}

UiEditKeepData* uiEditGetKeepData(HWND dialog, LONG controlId) {
  return static_cast<UiEditKeepData*>(uiTabGetCtlKeepDataX(UI_KEEP_EDITTEXT, dialog, controlId, uiTabKeepKey(dialog)));
}

void uiEditFreeEditData(UiEditKeepData* keep) {
  if (keep == nullptr) return;
  EditControlWipe(keep->stored);
  EditControlWipe(keep->shown);
  GlobalFree(keep->stored);
  GlobalFree(keep->shown);
  GlobalFree(keep);
}

void uiEditFreeCtlData(MsgInfo* info, const UiControlTbl* row) {
  UiEditKeepData* keep = uiEditGetKeepData(info->dialog, row->controlId);
  if (keep == nullptr) return;
  uiTabDelCtlKeepDataX(UI_KEEP_EDITTEXT, info->dialog, row->controlId, uiTabKeepKey(info->dialog));
  uiEditFreeEditData(keep);
}

BOOL uiEditSetNowDataToControl(MsgInfo* info, const UiControlTbl* row, const UiEditInfo* edit) {
  UiDmData* data = uiGetNowDmData(info->dialog, row);
  HWND control = GetDlgItem(info->dialog, row->controlId);
  if (control == nullptr) return FALSE;
  if (uiHideWithoutChoices(info->dialog, row)) {
    SetWindowTextW(control, u"");
    return FALSE;
  }
  if (data == nullptr) return FALSE;
  if (IsText(edit)) {
    const auto* stored = reinterpret_cast<LPCWSTR>(data->value);
    LPWSTR plain = nullptr;
    if ((edit->flags & UI_EDITF_SCRAMBLED) != 0 && stored != nullptr && stored[0] != u'\0' &&
        qvlib_EncodeOrDecodeData(0, stored, &plain)) {
      SetWindowTextW(control, plain);
      EditControlWipe(plain);
      GlobalFree(plain);
    } else {
      SetWindowTextW(control, stored == nullptr ? u"" : stored);
    }
  } else {
    const UiEditShownForm form = uiEdit_ShownForm(*edit, data->ddmId, DisplayUnit(info));
    LONG value = cdmDmConvertLONG(data->type, &data->value);
    if (edit->num != nullptr && edit->num->scaling == 1) value = uiCalcSetValue(2, data->ddmId, value);
    if ((edit->flags & UI_EDITF_LENGTH_UNIT) != 0 && DisplayUnit(info) == 1 &&
        !uiEdit_ChangeMMorInch(info->dialog, UI_UNIT_TO_SHOWN, data->ddmId, value, &value)) {
      value = uiMMToInchByDdmId(value, data->ddmId);
    }
    const BOOL signedValue = (form.flags & UI_EDITF_SIGNED) != 0;
    LPWSTR text = nullptr;
    const BOOL made = (form.flags & UI_EDITF_DECIMAL) != 0
                          ? uiCom_FloatNumtoStr(&text, form.decimals, signedValue, UI_NUMFMT_DECIMAL, static_cast<DWORD>(value))
                          : uiNumtoStr(&text, 0, signedValue, signedValue ? DdmTypeI32 : DdmTypeU32,
                                       static_cast<DWORD>(value));
    if (made) {
      SetWindowTextW(control, text);
      // What the sheet shows is the stored value: left as it is, it is not read back (a unit's
      // rounding would make another value of it).
      if (UiEditKeepData* keep = uiEditGetKeepData(info->dialog, row->controlId)) Replace(&keep->shown, text);
    }
    GlobalFree(text);
  }
  SHORT action = 0;
  if (info->permission) uiCheckFuncConst(info->dialog, row, &action);
  return TRUE;
}

int uiEditGetInputData(MsgInfo* info, const UiControlTbl* row, LONG* value, LPWSTR* text, const UiEditInfo* edit,
                       BOOL strict) {
  if (text != nullptr) *text = nullptr;
  HWND control = GetDlgItem(info->dialog, row->controlId);
  const DDMID id = uiTab_GetNowFuncID(info->dialog, row);
  if (control == nullptr || id == 0) return UI_EDIT_FAILED;
  // One character more than the limit is read, so that a longer text is refused rather than cut.
  const std::u16string typed = ControlText(control, edit->limit + 1);
  UiTextMarks marks{};
  if (!uiLoadTextMarks(resource_get_hInstance(), &marks)) return UI_EDIT_FAILED;
  if (typed.size() > edit->limit) return UI_EDIT_INVALID;
  if (!IsText(edit)) {
    if (value == nullptr) return UI_EDIT_FAILED;
    const UiEditShownForm form = uiEdit_ShownForm(*edit, id, DisplayUnit(info));
    return uiEditGetInputNumber(resource_get_hInstance(), marks, form, typed.c_str(), strict, value);
  }
  LONG minimum = 0, maximum = static_cast<LONG>(edit->limit);
  uiGetMinMax(info, row, &minimum, &maximum);
  const int result = uiEditCheckText(resource_get_hInstance(), marks, *edit, typed.c_str(), strict, minimum, maximum);
  if (result == UI_EDIT_VALID && text != nullptr) *text = Copy(typed);
  return result;
}

int uiEditKillChange(MsgInfo* info, const UiControlTbl* row, const UiEditInfo* edit, BOOL strict, WORD method) {
  HWND control = GetDlgItem(info->dialog, row->controlId);
  if (control == nullptr) return UI_SET_ERROR;
  // A disabled edit, or one whose item the model does not offer, has nothing to check.
  if (!IsWindowEnabled(control) || uiGetNowSelInfo(info->dialog, row) == nullptr) return 3;
  UiEditKeepData* keep = uiEditGetKeepData(info->dialog, row->controlId);
  if (IsText(edit) && keep != nullptr && keep->stored != nullptr) {
    // Keystrokes have been writing the item: the text accepted last goes back first.
    UiDmData* current = uiGetNowDmData(info->dialog, row);
    if (current != nullptr) {
      DWORD bytes = static_cast<DWORD>((std::char_traits<WCHAR>::length(keep->stored) + 1) * sizeof(WCHAR));
      const WCHAR* stored = keep->stored;
      ddm_SetValue(current->ddmId, info->devmode, info->printerData, DdmTypeWStr, bytes, &stored);
      uiTabDmDataRenewalData(info, current);
    }
  }
  if (uiEditUnchangedNumber(info, row, edit)) return 3;  // the stored value stays
  LONG value = 0;
  LPWSTR typed = nullptr;
  int read = uiEditGetInputData(info, row, &value, &typed, edit, strict);
  if (read == UI_EDIT_FAILED) return UI_SET_ERROR;
  if (read == UI_EDIT_INVALID && IsText(edit)) {
    // A refused text is never stored; the stored value comes back, with the rule's message when
    // there is one to show.
    uiEditErrMsgWindow(info, row, edit, keep);
    SetFocus(control);
    uiEditSetNowDataToControl(info, row, edit);
    uiSetUpDateMsgInfo(info, TRUE, nullptr, row);
    return UI_SET_NOT_STORED;
  }
  if (read == UI_EDIT_INVALID && (method != 0 || !OutsideRange(info, row, &value))) {
    uiEditSetNowDataToControl(info, row, edit);
    SetFocus(control);
    return UI_SET_NOT_STORED;
  }
  int result;
  if (IsText(edit)) {
    const std::u16string plain = typed == nullptr ? std::u16string() : std::u16string(typed);
    EditControlWipe(typed);
    GlobalFree(typed);
    std::u16string stored;
    if (!StoredForm(edit, plain, &stored)) return UI_SET_ERROR;
    if (keep != nullptr) {
      Replace(&keep->stored, stored);
      Replace(&keep->shown, plain);
    }
    result = StoreText(info, row, stored);
  } else {
    const DDMID id = uiTab_GetNowFuncID(info->dialog, row);
    // A value typed in inches is stored in millimetres.
    if ((edit->flags & UI_EDITF_LENGTH_UNIT) != 0 && DisplayUnit(info) == 1 &&
        !uiEdit_ChangeMMorInch(info->dialog, UI_UNIT_TO_STORED, id, value, &value)) {
      value = uiInchToMMByDdmId(value, id);
    }
    if (edit->num != nullptr && edit->num->scaling == 1) value = uiCalcSetValue(1, id, value);
    result = uiSetRowValue(info, row, value, method);
  }
  if (result != UI_SET_STORED) {
    uiEditSetNowDataToControl(info, row, edit);
    if (result == UI_SET_NOT_STORED) SetFocus(control);
  }
  return result;
}

int uiEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param) {
  const auto* table = static_cast<const UiEditTbl*>(param);
  if (info == nullptr || row == nullptr || info->dialog == nullptr || table == nullptr || table->info == nullptr) {
    return 0;
  }
  const UiEditInfo* edit = table->info;
  const UINT code = uiNotifyCode(message, lParam);
  if (code == static_cast<UINT>(PSN_SETACTIVE)) {
    uiEditSetActive(info, row, edit);
    return 0;
  }
  if (code == static_cast<UINT>(PSN_KILLACTIVE)) {
    const int keepPage =
        uiEditKillActive(info, message, lParam, row, edit, (edit->checkMask & UI_EDIT_CHECK_KILLACTIVE) != 0);
    uiEditFreeCtlData(info, row);
    return keepPage;
  }
  if (code == static_cast<UINT>(PSN_APPLY) || code == static_cast<UINT>(PSN_RESET)) {
    uiEditFreeCtlData(info, row);
    return 0;
  }
  switch (message) {
    case WM_COMMAND: return uiEditCommand(info, wParam, row, edit);
    case UIMSG_REDISPLAY: {
      if (info->changedRow == nullptr) return 0;
      // The control being typed in is never rewritten; others show the stored value again.
      if (IsText(edit) && info->changedRow->controlId == row->controlId) return 0;
      if (IsText(edit)) {
        UiEditKeepData* keep = uiEditGetKeepData(info->dialog, row->controlId);
        UiDmData* data = uiGetNowDmData(info->dialog, row);
        if (keep != nullptr && data != nullptr && data->value != 0) {
          Replace(&keep->stored, reinterpret_cast<LPCWSTR>(data->value));
        }
      }
      uiEditSetNowDataToControl(info, row, edit);
      return 0;
    }
    case UIMSG_OKCHECK:
      return uiEditKillChange(info, row, edit, (edit->checkMask & UI_EDIT_CHECK_CHILDOK) != 0) == UI_SET_NOT_STORED
                 ? 1
                 : 0;
    case UIMSG_CANCEL: return uiEditSetNowDataToControl(info, row, edit) ? 0 : 1;
    default: return 0;
  }
}
