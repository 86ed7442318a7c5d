/*
 * Runs the modal dialog in which user-defined papers get their sizes and names. Initialisation
 * builds a linked work list in the sheet's UiData, and the handlers named in the row table then
 * change its slots in place. The first slot also carries what the whole dialog shares: the unit,
 * the admin right, the last spin positions and the flag that holds back a repeated message. Only
 * OK saves the list. Ending the dialog frees it, and handlers called later find no list and do
 * nothing.
 */
#include "pages/device_dialogs/user_paper_dialog.h"

#include "core/util/units.h"
#include "framework/dispatch.h"
#include "framework/lifecycle.h"
#include "framework/ui_text.h"
#include "pages/device_dialogs/own_slots_proc.h"
#include "pages/device_dialogs/plain_lines.h"
#include "pages/device_dialogs/user_paper_store.h"
#include "pages/device_dialogs/user_paper_values.h"
#include "pages/device_dialogs/user_paper_view.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/window.h"

#include <algorithm>
#include <string>

namespace {

using namespace usp;

// The OK and Cancel ids also serve as the results handed to EndDialog.
constexpr LONG kUserPaperDialogDefaults = 1304, kUserPaperDialogOk = 1306, kUserPaperDialogCancel = 1305;
constexpr LONG kUserPaperDialogDimOut = 1320;
constexpr DWORD kUserPaperDialogHelpContext = 4270;
constexpr int kTypedChars = 33;  // a typed value is read up to 32 characters
// Stays below the 32 characters read back, so a typed value is not cut.
constexpr int kValueLimit = 20;

// uiUpdateDefineWidth / uiUpdateDefineLength: the typed value taken into the slot.
int UserPaperDialogTakeTyped(HWND dialog, UsrPaperSlot* first, UsrPaperSlot* slot, Axis axis) {
  WCHAR text[kTypedChars] = {};
  GetDlgItemTextW(dialog, EditId(axis), text, kTypedChars);
  const LONG value = uiGetDefineValue(text, first->unit);
  const Range range = uiUspGetMinMax(dialog, first, axis);
  // A negative value marks text that gives no usable number, so it is refused whatever the least
  // value is.
  if (value < 0 || value < range.least || value > range.largest) return kRange;
  // The conflict and area checks work on the millimetre scale, so an inch value is converted for
  // them; ToStored further down takes the value still in the shown unit.
  const LONG tenths = first->unit == USP_UNIT_INCH ? qvlib_InchToMM(value) : value;
  if (Conflicts(first, slot, axis, tenths)) return ConflictResult(axis);
  if (!AreaFits(dialog, slot, axis, tenths)) return kNoArea;
  // The slot is written only after all checks have passed, so a refused entry leaves the old size
  // there for the edit to show again.
  Stored(slot, axis) = ToStored(first, axis, value);
  return kTaken;
}

// uiUpdateDefineWidthSpin / uiUpdateDefineLengthSpin: one step up or down from the edit's value.
int TakeStep(HWND dialog, UsrPaperSlot* first, UsrPaperSlot* slot, Axis axis, bool up) {
  WCHAR text[kTypedChars] = {};
  GetDlgItemTextW(dialog, EditId(axis), text, kTypedChars);
  LONG value = uiGetDefineValue(text, first->unit);
  // When the edit holds no usable number, the step starts from the slot's stored size.
  if (value < 0) value = ToShown(Stored(slot, axis), first->unit);
  const LONG step = up ? 1 : -1;
  value += step;
  const auto tenthsOf = [&](LONG shown) { return first->unit == USP_UNIT_INCH ? qvlib_InchToMM(shown) : shown; };
  if (!AreaFits(dialog, slot, axis, tenthsOf(value))) {
    ShowMessage(dialog, kNoImageableArea);
    // The step is undone but the method goes on, so the value from before the step still passes
    // through the range and conflict checks.
    value -= step;
  }
  const Range range = uiUspGetMinMax(dialog, first, axis);
  const Axis other = Other(axis);
  const LONG otherStored = other == Axis::kWidth ? slot->width : slot->length;
  const bool otherInRange = InRange(first, other, otherStored);
  if (value < range.least) value = range.least;
  if (value > range.largest) {
    value = range.largest;
    const LONG otherShown = ToShown(otherStored, first->unit);
    // A width stepped past the largest value falls back to it, and further to the length if that
    // is in range and smaller: with a largest of 3000 and a length of 2970, a width of 3001 ends
    // as 2970.
    if (axis == Axis::kWidth && otherInRange && otherShown < value) value = otherShown;
  }
  if (Conflicts(first, slot, axis, tenthsOf(value))) return ConflictResult(axis);
  Stored(slot, axis) = ToStored(first, axis, value);
  ShowValue(dialog, first, slot, axis);
  return kTaken;
}

// Reports the failure first, then puts the stored size back into the edit and returns the focus
// there, so that the user can type again.
void Refuse(HWND dialog, UsrPaperSlot* first, UsrPaperSlot* slot, Axis axis, int result) {
  ShowFailure(dialog, first, axis, result);
  ShowValue(dialog, first, slot, axis);
  SetFocus(GetDlgItem(dialog, EditId(axis)));
}

// Compares only the notification code in the high word; which control is meant follows from the
// table row that names the handler.
bool UserPaperDialogIsCommand(UINT message, WPARAM wParam, WORD code) { return message == WM_COMMAND && HIWORD(wParam) == code; }

// uiUspDfnShrtEdit and uiUspDfnLngEdit.
int EditHandler(MsgInfo* info, UINT message, WPARAM wParam, Axis axis) {
  HWND dialog = info->dialog;
  UsrPaperSlot* first = Work(dialog);
  if (first == nullptr) return 0;  // nothing to act on before set-up or after the dialog's end
  if (message == WM_INITDIALOG) {
    SendDlgItemMessageW(dialog, EditId(axis), EM_LIMITTEXT, kValueLimit, 0);
    ShowValue(dialog, first, first, axis);
    return 0;
  }
  if (!UserPaperDialogIsCommand(message, wParam, EN_KILLFOCUS)) return 0;
  // A message box takes the focus from the edit and so raises this notice itself. The flag, set by
  // OK or a spin before its message, lets that one notice pass without a second check and message.
  if (first->messageShown) {
    first->messageShown = FALSE;
    return 0;
  }
  UsrPaperSlot* slot = Selected(dialog, first);
  const int result = UserPaperDialogTakeTyped(dialog, first, slot, axis);
  if (result == kTaken) {
    ShowValue(dialog, first, slot, axis);
    uiSetDefineLB(dialog, first);
  } else {
    Refuse(dialog, first, slot, axis, result);
  }
  return 0;
}

// The axis is fixed here by a wrapper for each edit, while the spins read it from their row's
// control id.
int uiUspDfnShrtEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  return EditHandler(info, message, wParam, Axis::kWidth);
}

int uiUspDfnLngEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  return EditHandler(info, message, wParam, Axis::kLength);
}

// uiUspSpin: both spins.
int uiUspSpin(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl* row, const void*) {
  HWND dialog = info->dialog;
  UsrPaperSlot* first = Work(dialog);
  if (first == nullptr || message != WM_VSCROLL) return 0;
  const Axis axis = row->controlId == kWidthSpin ? Axis::kWidth : Axis::kLength;
  // The list is brought up to date once, when the button is released; the single steps refresh
  // only the edit.
  if (LOWORD(wParam) == SB_ENDSCROLL) {
    uiSetDefineLB(dialog, first);
    return 0;
  }
  if (LOWORD(wParam) != SB_THUMBPOSITION) return 0;
  const WORD position = HIWORD(wParam);
  WORD& last = axis == Axis::kWidth ? first->widthSpinPos : first->lengthSpinPos;
  // The direction comes from comparing positions: after 5, a 6 means down and a 4 means up. At the
  // ends the position no longer changes, so a repeated 0 still counts as up and any other repeated
  // position as down.
  const bool down = position != 0 && position >= last;
  last = position;
  UsrPaperSlot* slot = Selected(dialog, first);
  const int result = TakeStep(dialog, first, slot, axis, !down);
  if (result == kTaken) return 0;
  // A flag still set from an earlier message silences this refusal and is cleared, so a held
  // button does not open a message for each step.
  if (first->messageShown) {
    first->messageShown = FALSE;
  } else {
    first->messageShown = TRUE;
    ShowFailure(dialog, first, axis, result == ConflictResult(axis) ? result : kRange);
  }
  ShowValue(dialog, first, slot, axis);
  SetFocus(GetDlgItem(dialog, EditId(axis)));
  return 0;
}

void ShowUnit(HWND dialog, const UsrPaperSlot* first) {
  // Any unit other than USP_UNIT_INCH shows as millimetres.
  CheckDlgButton(dialog, kMillimetres, first->unit == USP_UNIT_INCH ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(dialog, kInches, first->unit == USP_UNIT_INCH ? BST_CHECKED : BST_UNCHECKED);
}

// uiUspDfnRadio.
int uiUspDfnRadio(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl* row, const void*) {
  HWND dialog = info->dialog;
  UsrPaperSlot* first = Work(dialog);
  if (first == nullptr) return 0;
  if (message == WM_INITDIALOG) {
    ShowUnit(dialog, first);
    return 0;
  }
  if (!UserPaperDialogIsCommand(message, wParam, BN_CLICKED)) return 0;
  // The unit belongs to the whole dialog and not to one slot, so the title, the list and both
  // edits are all shown again below.
  first->unit = row->controlId == kInches ? USP_UNIT_INCH : USP_UNIT_MM;
  ShowUnit(dialog, first);
  uiSetDefineTitle(dialog, first);
  uiSetDefineLB(dialog, first);
  UsrPaperSlot* slot = Selected(dialog, first);
  ShowValue(dialog, first, slot, Axis::kWidth);
  ShowValue(dialog, first, slot, Axis::kLength);
  return 0;
}

// uiUpdateDefineName: the typed name, unless its ANSI form is too long.
void uiUpdateDefineName(HWND dialog, UsrPaperSlot* first, UsrPaperSlot* slot) {
  // A disabled edit means that the paper has no display name, so the slot's name is emptied
  // instead of read.
  if (IsWindowEnabled(GetDlgItem(dialog, kNameEdit))) {
    WCHAR text[kTypedChars] = {};
    GetDlgItemTextW(dialog, kNameEdit, text, kTypedChars);
    // The limit counts bytes while the edit's own limit counts characters: 16 double-byte
    // characters pass the edit but need 32 bytes, more than the 30 allowed.
    if (uiCom_GetStringLength(text) > USP_DISPLAY_NAME_BYTES) {
      // Setting the text raises EN_CHANGE, so this method runs again, now with the stored name.
      SetDlgItemTextW(dialog, kNameEdit, slot->displayName);
      return;
    }
    std::u16string(text).copy(slot->displayName, USP_DISPLAY_NAME_CHARS - 1);
    // copy writes no terminating null. The length check above has to come first, because it bounds
    // this index.
    slot->displayName[std::char_traits<char16_t>::length(text)] = u'\0';
  } else {
    slot->displayName[0] = u'\0';
  }
  uiSetDefineLB(dialog, first);
}

// uiUspDfnNameEdit: the name edit and its label.
int uiUspDfnNameEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl* row, const void*) {
  HWND dialog = info->dialog;
  UsrPaperSlot* first = Work(dialog);
  // The label shares this handler through its own row, but only the edit has anything to do.
  if (first == nullptr || row->controlId != kNameEdit) return 0;
  if (message == WM_INITDIALOG) {
    SendDlgItemMessageW(dialog, kNameEdit, EM_LIMITTEXT, USP_DISPLAY_NAME_BYTES, 0);
    return 0;
  }
  if (UserPaperDialogIsCommand(message, wParam, EN_CHANGE)) uiUpdateDefineName(dialog, first, Selected(dialog, first));
  return 0;
}

// uiUspNameCheck (uiUpdateDefineNameCheck).
int uiUspNameCheck(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  HWND dialog = info->dialog;
  UsrPaperSlot* first = Work(dialog);
  if (first == nullptr || !UserPaperDialogIsCommand(message, wParam, BN_CLICKED)) return 0;
  UsrPaperSlot* slot = Selected(dialog, first);
  if (IsDlgButtonChecked(dialog, kNameCheck) == BST_CHECKED) {
    // The edit has to be enabled before its text is set: the EN_CHANGE that follows reaches
    // uiUpdateDefineName, which would empty the slot's name if it found the edit disabled.
    EnableName(dialog, true);
    SetDlgItemTextW(dialog, kNameEdit, slot->displayName);
  } else {
    slot->displayName[0] = u'\0';
    EnableName(dialog, false);
    SetDlgItemTextW(dialog, kNameEdit, u"");
  }
  uiSetDefineLB(dialog, first);
  return 0;
}

// uiUspDfnPprList.
int uiUspDfnPprList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl*, const void*) {
  HWND dialog = info->dialog;
  // Drawing needs only the line's own text, so it is answered before the work list is asked for.
  if (message == WM_DRAWITEM) return uiDrawPlainLine(info->dialog, lParam, false, kTabStops);
  UsrPaperSlot* first = Work(dialog);
  if (first == nullptr) return 0;
  if (message == WM_INITDIALOG) {
    uiSetDefineLB(dialog, first);
    SendDlgItemMessageW(dialog, kList, LB_SETCURSEL, 0, 0);
    return 0;
  }
  if (!UserPaperDialogIsCommand(message, wParam, LBN_SELCHANGE)) return 0;
  // The scroll position is kept across ShowSlot and restored, so that choosing a line does not
  // move the list under the user.
  const LRESULT top = SendDlgItemMessageW(dialog, kList, LB_GETTOPINDEX, 0, 0);
  ShowSlot(dialog, first, Selected(dialog, first));
  SendDlgItemMessageW(dialog, kList, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  return 0;
}

// The slot's form name as a display name: cut to what the 30-byte item holds, at a character
// boundary.
void DefaultDisplayName(UsrPaperSlot* slot) {
  // The cut is made on a copy, because the slot's form name must stay whole.
  WCHAR name[USP_FORM_NAME_CHARS] = {};
  std::copy(std::begin(slot->formName), std::end(slot->formName), name);
  uiCom_CutString(USP_DISPLAY_NAME_BYTES, name);
  // Clearing the whole field supplies the terminating null that copy does not write and removes
  // the rest of a longer earlier name.
  std::fill(std::begin(slot->displayName), std::end(slot->displayName), u'\0');
  std::u16string(name).copy(slot->displayName, USP_DISPLAY_NAME_CHARS - 1);
}

// uiSetDefaultDefineInfo.
void uiSetDefaultDefineInfo(HWND dialog, UsrPaperSlot* first) {
  first->widthSpinPos = first->lengthSpinPos = 0;
  first->messageShown = FALSE;
  const UiData* data = uiGetUiData(dialog);
  // Without UiData the unit falls back to millimetres.
  first->unit = data != nullptr && data->defaultUnit == USP_UNIT_INCH ? USP_UNIT_INCH : USP_UNIT_MM;
  for (UsrPaperSlot* slot = first; slot != nullptr; slot = slot->next) {
    // Users without the admin right cannot edit sizes, so the defaults leave their sizes alone
    // too.
    if (first->admin) {
      slot->width = USP_DEFAULT_WIDTH;
      slot->length = USP_DEFAULT_LENGTH;
    }
    if (NamesEditable(dialog, first)) DefaultDisplayName(slot);
  }
}

// uiUspDEFAULT.
int uiUspDEFAULT(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  HWND dialog = info->dialog;
  UsrPaperSlot* first = Work(dialog);
  if (first == nullptr || !UserPaperDialogIsCommand(message, wParam, BN_CLICKED)) return 0;
  // An edit that still has the focus loses it here and reports EN_KILLFOCUS, so its typed value is
  // dealt with before the defaults overwrite the slots.
  SetFocus(GetDlgItem(dialog, kUserPaperDialogDefaults));
  uiSetDefaultDefineInfo(dialog, first);
  uiSetDefineLB(dialog, first);
  SendDlgItemMessageW(dialog, kList, LB_SETCURSEL, 0, 0);
  ShowSlot(dialog, first, first);
  ShowUnit(dialog, first);
  uiSetDefineTitle(dialog, first);
  // Both spins return to 0 along with the positions recorded in the first slot; if the two
  // differed, the next step could be taken in the wrong direction.
  SendDlgItemMessageW(dialog, kWidthSpin, UDM_SETPOS, 0, 0);
  SendDlgItemMessageW(dialog, kLengthSpin, UDM_SETPOS, 0, 0);
  return 0;
}

// The list goes first; EndDialog only marks the dialog for closing, so messages can still arrive,
// and the handlers then stop at the missing list.
void UserPaperDialogEndWith(HWND dialog, INT_PTR result) {
  uiFreeDefineInfo(uiGetUiData(dialog));
  EndDialog(dialog, result);
}

// uiUspOK.
int uiUspOK(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  HWND dialog = info->dialog;
  UsrPaperSlot* first = Work(dialog);
  if (first == nullptr || !UserPaperDialogIsCommand(message, wParam, BN_CLICKED)) return 0;
  // Pressing Enter can trigger OK while an edit keeps the focus. No EN_KILLFOCUS has then taken
  // its text, so it is taken here, and a refused value keeps the dialog open.
  HWND focus = GetFocus();
  for (Axis axis : {Axis::kWidth, Axis::kLength}) {
    if (focus != GetDlgItem(dialog, EditId(axis))) continue;
    UsrPaperSlot* slot = Selected(dialog, first);
    const int result = UserPaperDialogTakeTyped(dialog, first, slot, axis);
    if (result != kTaken) {
      // Set before the message box opens, because the box makes the edit lose the focus and
      // EditHandler would check the same text again.
      first->messageShown = TRUE;
      Refuse(dialog, first, slot, axis, result);
      return 0;
    }
  }
  // Saving reads the work list and must come before the list is freed. A failed save is reported,
  // but the dialog still closes with the OK result.
  if (!uiSaveDefineInfo(uiGetUiData(dialog), uiTabGetUiLParamTblPtr(dialog))) ShowMessage(dialog, kNotSaved);
  UserPaperDialogEndWith(dialog, kUserPaperDialogOk);
  return 0;
}

// uiUspCANCEL.
int uiUspCANCEL(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  if (Work(info->dialog) == nullptr || !UserPaperDialogIsCommand(message, wParam, BN_CLICKED)) return 0;
  UserPaperDialogEndWith(info->dialog, kUserPaperDialogCancel);
  return 0;
}

// uiDlgUserDefine_InitDialog.
INT_PTR UserPaperDialogInitDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp) {
  auto* table = reinterpret_cast<UiLParamTbl*>(lParam);
  if (table == nullptr || table->uiData == nullptr) return 0;
  SetWindowLongPtrW(dialog, DWLP_USER, lParam);
  UiData* data = table->uiData;
  // The work list must exist before the framework's initialisation below, since the control
  // handlers skip their WM_INITDIALOG step when they find none.
  if (!uiInitDefineInfo(data, table)) return 0;
  uiSetDefineTitle(dialog, data->userPaperList);
  const INT_PTR result = uiMsg_InitDialogChildDlg(dialog, message, wParam, lParam, dialogNo, prp);
  UsrPaperSlot* first = data->userPaperList;
  // Without the admin right the sizes can be viewed but not changed.
  if (first != nullptr && !first->admin) {
    for (LONG id : {kWidthEdit, kWidthSpin, kLengthEdit, kLengthSpin}) EnableWindow(GetDlgItem(dialog, id), FALSE);
  }
  if (first != nullptr) uiSetDefineName(dialog, first, Selected(dialog, first));
  return result;
}

// uiDlgUserDefine_Command: the cancel key frees the work list before its command goes on.
INT_PTR UserPaperDialogCommand(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp) {
  // Esc arrives as IDCANCEL and not as the Cancel button's id 1305, so uiUspCANCEL does not handle
  // it.
  if (LOWORD(wParam) == IDCANCEL) uiFreeDefineInfo(uiGetUiData(dialog));
  return uiMsg_SndMsgTargetControl(dialog, message, wParam, lParam, dialogNo, prp);
}

constexpr WORD kUserPaperDialogAdmin = UI_SUBID_ADMIN;
// The rows differ only in id, handler, label, key and sub-id; the macro fixes the other fields,
// among them the custom control kind that goes with a handler.
#define KVT_USERPAPERDIALOG_ROW(id, handler, label, key, subId) \
  {id, 0, nullptr, UI_CTL_CUSTOM, 0, handler, nullptr, label, key, subId}
const UiControlTbl kUserPaperDialogRows[] = {
    KVT_USERPAPERDIALOG_ROW(kList, uiUspDfnPprList, UI_ID_NONE, 9149, &kUserPaperDialogAdmin),
    KVT_USERPAPERDIALOG_ROW(kWidthEdit, uiUspDfnShrtEdit, UI_ID_NONE, 9150, nullptr),
    KVT_USERPAPERDIALOG_ROW(kWidthSpin, uiUspSpin, UI_ID_NONE, UI_ID_NONE, nullptr),
    KVT_USERPAPERDIALOG_ROW(kLengthEdit, uiUspDfnLngEdit, UI_ID_NONE, 9151, nullptr),
    KVT_USERPAPERDIALOG_ROW(kLengthSpin, uiUspSpin, UI_ID_NONE, UI_ID_NONE, nullptr),
    KVT_USERPAPERDIALOG_ROW(kMillimetres, uiUspDfnRadio, UI_ID_NONE, 9207, &kUserPaperDialogAdmin),
    KVT_USERPAPERDIALOG_ROW(kInches, uiUspDfnRadio, UI_ID_NONE, 9208, &kUserPaperDialogAdmin),
    KVT_USERPAPERDIALOG_ROW(kNameCheck, uiUspNameCheck, UI_ID_NONE, 9152, nullptr),
    KVT_USERPAPERDIALOG_ROW(kNameLabel, uiUspDfnNameEdit, UI_ID_NONE, UI_ID_NONE, nullptr),
    KVT_USERPAPERDIALOG_ROW(kNameEdit, uiUspDfnNameEdit, UI_ID_NONE, 9153, nullptr),
    KVT_USERPAPERDIALOG_ROW(kUserPaperDialogDefaults, uiUspDEFAULT, UI_ID_NONE, UI_ID_NONE, nullptr),
    KVT_USERPAPERDIALOG_ROW(kUserPaperDialogOk, uiUspOK, UI_ID_NONE, UI_ID_NONE, nullptr),
    KVT_USERPAPERDIALOG_ROW(kUserPaperDialogCancel, uiUspCANCEL, UI_ID_NONE, UI_ID_NONE, &kUserPaperDialogAdmin),
};
#undef KVT_USERPAPERDIALOG_ROW
// These numbers repeat the keys of the rows above, so a change has to be made in both places; the
// pair of zeros ends the list.
constexpr UiHelpPair kUserPaperDialogHelp[] = {{kList, 9149}, {kWidthEdit, 9150}, {kLengthEdit, 9151}, {kMillimetres, 9207},
                                {kInches, 9208}, {kNameCheck, 9152}, {kNameEdit, 9153}, {0, 0}};
constexpr LONG kDimOutList[] = {kUserPaperDialogDimOut, UI_ID_NONE};

}  // namespace

// The row count is computed from the table, so an added row needs no change here.
const UiControlInfo uiCtlInfoUserDefine = {kUserPaperDialogRows, static_cast<WORD>(std::size(kUserPaperDialogRows)), 0, kUserPaperDialogHelpContext, kUserPaperDialogHelp,
                                           kDimOutList, 0};

// After OK or Cancel the list is already gone when WM_DESTROY arrives, so uiFreeDefineInfo is
// called a second time and has to accept that.
INT_PTR CALLBACK uiDlgUserDefine(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  constexpr LONG kDialogNo = 24;
  // The work list is never left behind when the dialog goes without OK or Cancel.
  if (message == WM_DESTROY) uiFreeDefineInfo(uiGetUiData(dialog));
  return uiCallChildDlgWithOwnSlots(dialog, message, wParam, lParam, kDialogNo, UserPaperDialogInitDialog, UserPaperDialogCommand);
}
