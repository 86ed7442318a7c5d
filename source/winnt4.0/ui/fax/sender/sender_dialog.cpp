/*
 * Runs the dialog in which the user picks, types, registers and deletes the fax senders. The combo
 * box is the working list: each line owns a heap copy of its record, and an extra line with an
 * empty record stands for no sender. The sender being shown or edited lives in five items of the
 * device settings, and the handlers move records between line and items. Each action also sets a
 * state that decides which buttons and edits are usable; the edits follow at the next redisplay
 * through a mask in UiData. The list is read from the registry when the dialog starts, written
 * back at OK, and its lines are freed when the dialog goes away.
 */
#include "fax/sender/sender_dialog.h"

#include "core/devmode/ddm_access.h"
#include "fax/edit_info_fax.h"
#include "fax/helpers/fax_edit_helpers.h"
#include "fax/helpers/fax_reg_list.h"
#include "fax/send_page/send_page_context.h"
#include "fax/send_page/send_page_handlers.h"
#include "fax/sender/sender_list.h"
#include "framework/button_control.h"
#include "framework/control_common.h"
#include "framework/dispatch.h"
#include "framework/drv_ui_doc.h"
#include "framework/list_param.h"
#include "framework/page_proc.h"
#include "framework/picture_row.h"
#include "framework/simple_controls.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/win/win32.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// The row table and kMaskedEdits repeat these ids as plain numbers, so a changed id has to be
// changed there as well.
constexpr LONG kCombo = 4301, kRegistName = 4302, kSenderName = 4303, kSenderDialogCompany = 4304, kSenderDialogDelete = 4318,
               kNew = 4319, kSenderDialogRegister = 4320, kEdit = 4321;
constexpr UINT kNoneString = 5095;
constexpr LONG kMsgNoName = 5021, kMsgReplace = 5019, kMsgUnregistered = 5020, kSenderDialogMsgListFull = 5027,
               kSenderDialogMsgListNotSaved = 5199;
constexpr int kSenderDialogCompanyWidth = 40, kSenderDialogCompanyLines = 5;
// Lies above the bits 0 to 4 that stand for the five edits, so it can share the mask with them.
constexpr WORD kMaskFocusName = 0x80;

// Ties an item to a text field of FaxSenderInfo by its place in the record, so that one loop can
// copy all the fields in either direction.
struct SenderItem {
  DDMID id;
  size_t offset;
  // Size of the whole field in bytes, including room for the terminator.
  size_t bytes;
};
// Used for writing and for reading the items. A new field also needs an entry in SenderChangeId,
// or its edit is not redisplayed.
constexpr SenderItem kSenderItems[] = {
    {0x71B, offsetof(FaxSenderInfo, registrationName), sizeof(FaxSenderInfo::registrationName)},
    {0x71C, offsetof(FaxSenderInfo, senderName), sizeof(FaxSenderInfo::senderName)},
    {0x71D, offsetof(FaxSenderInfo, company), sizeof(FaxSenderInfo::company)},
    {0x71E, offsetof(FaxSenderInfo, telephone), sizeof(FaxSenderInfo::telephone)},
    {0x71F, offsetof(FaxSenderInfo, faxNumber), sizeof(FaxSenderInfo::faxNumber)},
};
// The zero ends the list.
DDMID SenderChangeId[] = {0x71B, 0x71C, 0x71D, 0x71E, 0x71F, 0};

// The edits with their labels, by mask bit.
constexpr struct {
  // The position in the array is the bit number: 4304 is at index 2 and so follows bit 0x04.
  // Reordering the entries would change which edit a mask bit controls.
  LONG edit;
  LONG label;
} kMaskedEdits[] = {{4302, 4311}, {4303, 4312}, {4304, 4313}, {4305, 4314}, {4306, 4315}};

HWND SenderDialogCombo(HWND dialog, LONG id) { return GetDlgItem(dialog, id); }

// Returns a pointer to the record that the line owns, or null for a bad line or one without data.
// It is valid only until that line is deleted.
const FaxSenderInfo* LineRecord(HWND combo, int line) {
  const LRESULT data = SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(line), 0);
  return data == CB_ERR || data == 0 ? nullptr : reinterpret_cast<const FaxSenderInfo*>(data);
}

// Returns copies, which stay valid when lines are deleted. A line without a record would be
// skipped and shift the later indexes; as the lines made here carry a record, an index in the
// result is also the line number, and uiSenderRegist counts on that.
std::vector<FaxSenderInfo> LineRecords(HWND combo) {
  std::vector<FaxSenderInfo> records;
  const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    if (const FaxSenderInfo* record = LineRecord(combo, i); record != nullptr) records.push_back(*record);
  }
  return records;
}

// A line for a record (its own copy, which the line owns), at the given place or the end.
bool SenderDialogInsertLine(HWND combo, const FaxSenderInfo& record, int at, LPCWSTR text = nullptr) {
  // The line needs its own block because the caller's record may be a local or belong to a line
  // about to be freed.
  auto* copy = static_cast<FaxSenderInfo*>(GlobalAlloc(GPTR, sizeof(FaxSenderInfo)));
  if (copy == nullptr) return false;
  *copy = record;
  // With -1 the line goes to the end. CB_INSERTSTRING does not sort, so the order chosen here is
  // kept.
  const LRESULT line = SendMessageW(combo, CB_INSERTSTRING, static_cast<WPARAM>(at),
                                    reinterpret_cast<LPARAM>(text != nullptr ? text : copy->registrationName));
  // Covers CB_ERR and CB_ERRSPACE, which are both negative. No line took the copy, so it is freed
  // here.
  if (line < 0) {
    GlobalFree(copy);
    return false;
  }
  // From this point the line owns the copy and DeleteLine frees it.
  SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(copy));
  return true;
}

// Frees the record before the line goes, as the pointer can no longer be fetched afterwards. Lines
// must be removed through this method, or their records leak.
void DeleteLine(HWND combo, int line) {
  if (const FaxSenderInfo* record = LineRecord(combo, line); record != nullptr) {
    GlobalFree(const_cast<FaxSenderInfo*>(record));
  }
  SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(line), 0);
}

// The none line does have a record, but with an empty registration name, and that is how it is
// told apart.
bool IsSenderLine(HWND combo, int line) {
  const FaxSenderInfo* record = LineRecord(combo, line);
  return record != nullptr && record->registrationName[0] != u'\0';
}

// The selected line when it holds a sender; -1 while nothing or the none line is selected.
int SenderDialogSelected(HWND combo) {
  const auto line = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
  return line >= 0 && IsSenderLine(combo, line) ? line : -1;
}

int SenderLineCount(HWND combo) {
  const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  int senders = 0;
  // The none line does not count, so the limit on senders applies to real ones.
  for (int i = 0; i < count; ++i) senders += IsSenderLine(combo, i) ? 1 : 0;
  return senders;
}

// No sender chosen: the combo shows its none line (the line without a sender's name).
void SelectNone(HWND combo) {
  const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  // Looks for the first line that is not a sender instead of relying on its place at the end.
  int none = 0;
  while (none < count && IsSenderLine(combo, none)) ++none;
  // Without a none line, -1 removes the selection. CB_SETCURSEL sends no CBN_SELCHANGE, so callers
  // must bring the items and the button state up to date themselves.
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(none < count ? none : -1), 0);
}

// The line moves to line 0 and is selected.
void uiUpdateSenderList(HWND dialog, LONG comboId, int line) {
  HWND combo = SenderDialogCombo(dialog, comboId);
  const FaxSenderInfo* chosen = LineRecord(combo, line);
  if (chosen == nullptr) return;
  // Copied because DeleteLine frees the record that chosen points to.
  const FaxSenderInfo record = *chosen;
  DeleteLine(combo, line);
  SenderDialogInsertLine(combo, record, 0);
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

// The combo's lines for the records, in their order after any lines it has.
bool uiSetSenderInfoCombo(HWND dialog, LONG comboId, const std::vector<FaxSenderInfo>& records) {
  HWND combo = SenderDialogCombo(dialog, comboId);
  for (const FaxSenderInfo& record : records) {
    if (!SenderDialogInsertLine(combo, record, -1)) return false;
  }
  return true;
}

// The none line (string 5095, an empty record) at the combo's end; the senders go in before it.
bool uiAddNoneSender(HWND dialog, LONG comboId) {
  const std::u16string none = uiFaxString(kNoneString);
  return !none.empty() && SenderDialogInsertLine(SenderDialogCombo(dialog, comboId), FaxSenderInfo{}, -1, none.c_str());
}

// Marks the five sender items changed, so that the dialog redisplays.
void uiSenderEditReDisply(MsgInfo* info, const UiControlTbl* row) { uiFaxMarkChanged(info, SenderChangeId, row); }

// Writing an empty record sets the five texts to empty strings.
bool ClearItems(MsgInfo* info) {
  const FaxSenderInfo empty{};
  return uiSetSenderInfoToDevmode(info->devmode, info->printerData, &empty) == TRUE;
}

// What is usable depends on the state and also on the user's permission. The mask is only
// returned, so a caller that wants the edits to follow must store it.
SenderButtons EnableButtons(MsgInfo* info, int state) {
  const SenderButtons buttons = uiSenderButtonsOf(state, info->permission);
  EnableWindow(GetDlgItem(info->dialog, kEdit), buttons.edit);
  EnableWindow(GetDlgItem(info->dialog, kSenderDialogDelete), buttons.remove);
  EnableWindow(GetDlgItem(info->dialog, kSenderDialogRegister), buttons.regist);
  EnableWindow(GetDlgItem(info->dialog, kNew), buttons.create);
  return buttons;
}

// The buttons of a state and the edit mask its redisplay applies.
void uiSenderEnableWindow(MsgInfo* info, int state, WORD extraMask = 0) {
  const SenderButtons buttons = EnableButtons(info, state);
  // The edits are not enabled here; SenderEdit applies the stored mask when UIMSG_REDISPLAY
  // arrives. Assigning the mask also drops a focus request that was still waiting from an earlier
  // state.
  if (UiData* data = uiGetUiData(info->dialog); data != nullptr) data->senderEditMask = buttons.mask | extraMask;
}

bool SenderDialogClicked(UINT message, WPARAM wParam) { return message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED; }

// Handles the dialog as a whole: it prepares the company edit and the list at the start and frees
// the list's records at the end.
int uiFromFunc(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl*, const void*) {
  if (info == nullptr) return 0;
  if (message == WM_INITDIALOG) {
    SendDlgItemMessageW(info->dialog, kSenderDialogCompany, EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(WordBreakProc));
    uiAdrListBoxSetFixedFont(info->dialog, kSenderDialogCompany);
    const int result = uiSenderListInit(info, kCombo, 0);
    if (result < 0) return 0;
    // Until the posted message arrives the buttons show the state of the result; the mask waits.
    EnableButtons(info, result);
    // The first state is reached through the ordinary handlers. Result 1 plays a selection in the
    // combo, which loads the chosen sender into the items; other results play a click on Delete,
    // which selects the none line and clears the items.
    const LONG target = result == 1 ? kCombo : kSenderDialogDelete;
    const WORD code = result == 1 ? CBN_SELCHANGE : BN_CLICKED;
    // Posted and not sent, so that it is handled after WM_INITDIALOG has been finished for the
    // rows.
    PostMessageW(info->dialog, WM_COMMAND, MAKELONG(target, code),
                 reinterpret_cast<LPARAM>(GetDlgItem(info->dialog, target)));
  } else if (uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_RESET) || message == WM_DESTROY) {
    uiFreeSenderInfo(info->dialog, kCombo);
  }
  return 0;
}

// Loads the chosen line into the items and moves it to the front, or clears the items for the none
// line. Afterwards it asks for a redisplay and sets the matching state.
int uiFromSelectCB(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param) {
  // The senders' lines are drawn by the row's list parameter, as any combo's.
  if (info != nullptr && message == WM_DRAWITEM) return uiCallCommonHandler(info, message, wParam, lParam, row, param);
  if (info == nullptr || message != WM_COMMAND || HIWORD(wParam) != CBN_SELCHANGE) return 0;
  HWND combo = SenderDialogCombo(info->dialog, kCombo);
  if (SendMessageW(combo, CB_GETCURSEL, 0, 0) < 0) return 0;
  const int line = SenderDialogSelected(combo);
  if (line < 0) {  // the none line: no sender
    ClearItems(info);
    uiSenderEditReDisply(info, row);
    uiSenderEnableWindow(info, kSenderNothing);
    return 1;
  }
  // A copy is needed because the next call deletes the line and with it the record; reading the
  // pointer after that would use freed memory.
  const FaxSenderInfo record = *LineRecord(combo, line);
  uiUpdateSenderList(info->dialog, kCombo, line);
  uiSetSenderInfoToDevmode(info->devmode, info->printerData, &record);
  uiSenderEditReDisply(info, row);
  uiSenderEnableWindow(info, kSenderChosen);
  return 1;
}

// Starts an empty sender if the list has room. The combo shows the none line meanwhile, as the new
// sender gets a line only when it is registered.
int uiFromNewButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl* row, const void*) {
  if (info == nullptr || !SenderDialogClicked(message, wParam)) return 0;
  HWND combo = SenderDialogCombo(info->dialog, kCombo);
  // The limit matches the array that uiSenderListInit reads the stored list into.
  if (SenderLineCount(combo) < kSenderListMax) {
    SelectNone(combo);
    ClearItems(info);
    uiSenderEditReDisply(info, row);
    // The focus bit makes the registration name take the focus at the redisplay, after it has been
    // enabled by the same mask.
    uiSenderEnableWindow(info, kSenderTyping, kMaskFocusName);
  } else {
    uiFaxMessage(info, kSenderDialogMsgListFull, MB_OK | MB_ICONWARNING);
  }
  SetFocus(GetDlgItem(info->dialog, kNew));
  return 1;
}

// Takes the chosen sender out of the list and opens its texts for editing. The items are
// deliberately not cleared, since they hold the sender from when it was selected. Until Register
// is pressed the sender exists only in the items, and OK asks before dropping it.
int uiFromEditButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl* row, const void*) {
  if (info == nullptr || !SenderDialogClicked(message, wParam)) return 0;
  HWND combo = SenderDialogCombo(info->dialog, kCombo);
  const int line = SenderDialogSelected(combo);
  if (line < 0) return 0;
  DeleteLine(combo, line);
  SelectNone(combo);
  uiSenderEditReDisply(info, row);
  uiSenderEnableWindow(info, kSenderEditing);
  return 1;
}

// Also works with no sender selected: it then just clears the items and sets the state, which is
// what the click posted at the start of the dialog relies on.
int uiFromDeleteButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl* row, const void*) {
  if (info == nullptr || !SenderDialogClicked(message, wParam)) return 0;
  HWND combo = SenderDialogCombo(info->dialog, kCombo);
  if (const int line = SenderDialogSelected(combo); line >= 0) DeleteLine(combo, line);
  SelectNone(combo);
  ClearItems(info);
  uiSenderEditReDisply(info, row);
  uiSenderEnableWindow(info, kSenderDeleted);
  // The focus moves to the combo because the new state may disable the Delete button that was just
  // clicked.
  SetFocus(combo);
  return 1;
}

// Registers the sender the items hold: a name is needed, a line of the same name (in any case) is
// replaced after a question, and the sender comes first and chosen.
void uiSenderRegist(MsgInfo* info, const UiControlTbl* row) {
  // Works on the combo and the items only; the registry is written at OK.
  HWND combo = SenderDialogCombo(info->dialog, kCombo);
  FaxSenderInfo record{};
  // If an item cannot be read or its text does not fit the record, nothing is registered and the
  // list stays as it was.
  if (!uiSenderInfoCopy(info->devmode, info->printerData, &record)) return;
  // A name of blanks alone is refused as well, not just an empty one.
  if (uiIsSpace(record.registrationName)) {
    uiFaxMessage(info, kMsgNoName, MB_OK | MB_ICONWARNING);
    SetFocus(GetDlgItem(info->dialog, kRegistName));
    return;
  }
  // The index found in the copies is used as a line number. With lines A, B and the none line,
  // registering "b" finds 1 and replaces line B.
  const int same = uiSenderFindName(LineRecords(combo), record.registrationName);
  if (same >= 0) {
    // Cancel leaves both the old line and the typed texts in place.
    if (uiFaxMessage(info, kMsgReplace, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return;
    DeleteLine(combo, same);
  }
  // Inserted after the old line is gone, so the name does not appear twice.
  SenderDialogInsertLine(combo, record, 0);
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  uiSenderEditReDisply(info, row);
  uiSenderEnableWindow(info, kSenderRegistered);
  SetFocus(combo);
}

int uiFromRegistButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl* row, const void*) {
  if (info == nullptr || !SenderDialogClicked(message, wParam)) return 0;
  uiSenderRegist(info, row);
  return 1;
}

// Stores the combo's senders in line order (unnamed ones left out); false when the write failed.
bool uiSenderInfoToReg(HWND dialog, LONG comboId) {
  std::vector<FaxSenderInfo> records;
  for (const FaxSenderInfo& record : LineRecords(SenderDialogCombo(dialog, comboId))) {
    // Leaves out the none line, which is made anew each time the list is built.
    if (record.registrationName[0] != u'\0') records.push_back(record);
  }
  return uiFax_RegWriteStruct(kSenderKey, kSenderStem, records.data(), static_cast<int>(records.size())) == TRUE;
}

// On a click it checks the rows, settles a sender that is still being typed, saves the list and
// only then lets the generic button finish. Returning 0 earlier means that uiButton does not see
// the click.
int uiFromOKButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param) {
  if (info == nullptr) return 0;
  if (!SenderDialogClicked(message, wParam)) return uiButton(info, message, wParam, lParam, row, param);
  if (!uiFaxAllRowsAccept(info)) return 0;
  // An enabled sender name is the sign that a sender is being typed or edited and has not been
  // registered.
  if (IsWindowEnabled(GetDlgItem(info->dialog, kSenderName))) {
    if (uiFaxMessage(info, kMsgUnregistered, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return 0;
    // The user agreed to drop the sender, so the visible texts and the items are both emptied.
    for (const auto& edit : kMaskedEdits) SetDlgItemTextW(info->dialog, edit.edit, u"");
    ClearItems(info);
  }
  // A failed write is reported, and the OK then goes on with the items as they are.
  if (!uiSenderInfoToReg(info->dialog, kCombo)) uiFaxMessage(info, kSenderDialogMsgListNotSaved, MB_OK | MB_ICONWARNING);
  return uiButton(info, message, wParam, lParam, row, param);
}

// The combo and the state are set to no sender before uiButton carries out the default action.
int uiFromDefaultButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  if (info == nullptr) return 0;
  if (SenderDialogClicked(message, wParam)) {
    SelectNone(SenderDialogCombo(info->dialog, kCombo));
    uiSenderEnableWindow(info, kSenderNothing);
  }
  return uiButton(info, message, wParam, lParam, row, param);
}

// The sender edits: the generic text edit with the typed text kept in its item; at redisplay the
// edit and its label follow the state's mask.
int SenderEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  // The text is handled before the mask, so the edit already has its redisplayed text when it is
  // enabled or disabled.
  const int result = uiFaxEntryEdit(info, message, wParam, lParam, row, param);
  const UiData* data = uiGetUiData(info->dialog);
  // The mask matters only at redisplay; for other messages the edit stays as usable as it was.
  if (message != UIMSG_REDISPLAY || data == nullptr) return result;
  for (size_t bit = 0; bit < std::size(kMaskedEdits); ++bit) {
    if (kMaskedEdits[bit].edit != row->controlId) continue;
    // For control 4304 the loop reaches bit 2 and tests 0x04; edit 4304 and label 4313 then get
    // the same answer.
    const BOOL usable = (data->senderEditMask & (1u << bit)) != 0;
    EnableWindow(GetDlgItem(info->dialog, kMaskedEdits[bit].edit), usable);
    EnableWindow(GetDlgItem(info->dialog, kMaskedEdits[bit].label), usable);
  }
  return result;
}

// The registration name also takes the focus, its text selected, once a state asks for it.
int uiSenderRegitEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param) {
  // Must run first: it enables the edit, and a disabled window cannot take the focus.
  const int result = SenderEdit(info, message, wParam, lParam, row, param);
  UiData* data = info == nullptr ? nullptr : uiGetUiData(info->dialog);
  if (message == UIMSG_REDISPLAY && data != nullptr && (data->senderEditMask & kMaskFocusName) != 0) {
    HWND edit = GetDlgItem(info->dialog, kRegistName);
    SetFocus(edit);
    // Selects the whole text, so that typing replaces it.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    // The request is good for one redisplay. Left set, it would pull the focus back to the name
    // each time the items are shown again; clearing it turns 0x9F into 0x1F and keeps the bits of
    // the edits.
    data->senderEditMask &= static_cast<WORD>(~kMaskFocusName);
  }
  return result;
}

int uiSenderNameEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param) {
  return SenderEdit(info, message, wParam, lParam, row, param);
}

// The company is several lines: its formatting rectangle at set-up, and a change that does not fit
// five lines of 40 bytes is undone.
int uiSenderCompanyEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  if (info != nullptr && message == WM_INITDIALOG) uiMultiEditSetRect(info->dialog, kSenderDialogCompany);
  if (info != nullptr && message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
    // Done before SenderEdit, which stores the control's text, so a change that was undone does
    // not reach the item.
    uiUndoCheck(info->dialog, kSenderDialogCompany,
                uiEditLimitCheck(info->dialog, kSenderDialogCompany, kSenderDialogCompanyWidth, kSenderDialogCompanyLines));
  }
  return SenderEdit(info, message, wParam, lParam, row, param);
}

int uiSenderTelNumberEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                          const void* param) {
  return SenderEdit(info, message, wParam, lParam, row, param);
}

int uiSenderFaxNumberEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                          const void* param) {
  return SenderEdit(info, message, wParam, lParam, row, param);
}

// Each edit row below has one of these items, the same five that kSenderItems and SenderChangeId
// name.
constexpr SHORT kSenderDialogPasses = UI_PASS_ACTIVATION | UI_PASS_CHANGE;
constexpr UiDspInfo kRegistItem[] = {{0x71B, kSenderDialogPasses}};
constexpr UiDspInfo kSenderDialogNameItem[] = {{0x71C, kSenderDialogPasses}};
constexpr UiDspInfo kCompanyItem[] = {{0x71D, kSenderDialogPasses}};
constexpr UiDspInfo kTelItem[] = {{0x71E, kSenderDialogPasses}};
constexpr UiDspInfo kFaxItem[] = {{0x71F, kSenderDialogPasses}};
const UiEditTbl EditTblRegistName = {&EditInfoRegistName};
const UiEditTbl EditTblSenderName = {&EditInfoSenderName};
const UiEditTbl EditTblSenderCompany = {&EditInfoSenderCompany};
const UiEditTbl EditTblSenderTelNumber = {&EditInfoSenderTelNumber};
const UiEditTbl EditTblSenderFaxNumber = {&EditInfoSenderFaxNumber};
const UiButtonParam SndButtonOK = {UI_BTN_OK, nullptr, 0};
const UiButtonParam SndButtonDefault = {UI_BTN_DEFAULT, nullptr, 0};

// The first row has no control and receives the dialog's own messages through uiFromFunc. Each of
// the five edits has its item and the label number that kMaskedEdits repeats, so the two tables
// must agree. The combo and the buttons have no item: their handlers change the items themselves.
const UiControlTbl kSenderDialogRows[] = {
    {UI_ID_NONE, 0, nullptr, UI_CTL_CUSTOM, 0, uiFromFunc, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {4302, 1, kRegistItem, UI_CTL_EDIT, 0, uiSenderRegitEdit, &EditTblRegistName, 4311, 9197, nullptr},
    {4303, 1, kSenderDialogNameItem, UI_CTL_EDIT, 0, uiSenderNameEdit, &EditTblSenderName, 4312, 9198, nullptr},
    {4304, 1, kCompanyItem, UI_CTL_EDIT, 0, uiSenderCompanyEdit, &EditTblSenderCompany, 4313, 9199, nullptr},
    {4305, 1, kTelItem, UI_CTL_EDIT, 0, uiSenderTelNumberEdit, &EditTblSenderTelNumber, 4314, 9200, nullptr},
    {4306, 1, kFaxItem, UI_CTL_EDIT, 0, uiSenderFaxNumberEdit, &EditTblSenderFaxNumber, 4315, 9201, nullptr},
    {4301, 0, nullptr, UI_CTL_COMBOBOX, 0, uiFromSelectCB, &LbCbNormal, 4307, 9202, nullptr},
    {4318, 0, nullptr, UI_CTL_BUTTON, 0, uiFromDeleteButton, nullptr, UI_ID_NONE, 9203, nullptr},
    {4319, 0, nullptr, UI_CTL_BUTTON, 0, uiFromNewButton, nullptr, UI_ID_NONE, 9204, nullptr},
    {4321, 0, nullptr, UI_CTL_BUTTON, 0, uiFromEditButton, nullptr, UI_ID_NONE, 9205, nullptr},
    {4320, 0, nullptr, UI_CTL_BUTTON, 0, uiFromRegistButton, nullptr, UI_ID_NONE, 9206, nullptr},
    {1092, 0, nullptr, UI_CTL_BUTTON, 0, uiFromOKButton, &SndButtonOK, UI_ID_NONE, UI_ID_NONE, &SubIdTbl_Admin},
    {1090, 0, nullptr, UI_CTL_BUTTON, 0, uiFromDefaultButton, &SndButtonDefault, UI_ID_NONE, UI_ID_NONE, nullptr},
    {4308, 0, nullptr, UI_CTL_PICTURE, 0, uiBitmap, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {4309, 0, nullptr, UI_CTL_PICTURE, 0, uiBitmap, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
};
// A changed number of rows stops the build until this number is changed as well.
static_assert(std::size(kSenderDialogRows) == 15);

constexpr DWORD kSenderDialogHelpContext = 32300;
// Covers the combo and the five edits; the pair of zeros ends the list.
constexpr UiHelpPair UiHelpSender[] = {{4301, 32301}, {4302, 32302}, {4303, 32303}, {4304, 32304},
                                        {4305, 32305}, {4306, 32306}, {0, 0}};

}  // namespace

const UiControlInfo uiCtlInfoSender = {kSenderDialogRows, static_cast<WORD>(std::size(kSenderDialogRows)), 0, kSenderDialogHelpContext, UiHelpSender,
                                       nullptr, 0};

// A plain function with the signature of a dialog procedure, which passes everything to the
// framework's procedure for page 32.
INT_PTR CALLBACK uiDlgFrom(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return uiFrameworkPageProc<32, UI_WND_CHILDDLG>(dialog, message, wParam, lParam);
}

// Writes the record into the five items in table order. It stops at the first failure, and the
// items written before that keep their new texts.
BOOL uiSetSenderInfoToDevmode(void* devmode, void* printerData, const FaxSenderInfo* record) {
  if (devmode == nullptr || record == nullptr) return FALSE;
  for (const SenderItem& item : kSenderItems) {
    const auto* text = reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(record) + item.offset);
    const size_t chars = std::char_traits<char16_t>::length(text);
    // Counts the terminator: a text of 4 characters needs 10 bytes. Text without room for its
    // terminator in the field is refused and not cut.
    if ((chars + 1) * sizeof(WCHAR) > item.bytes) return FALSE;
    // The size is in bytes with the terminator, and the value is passed as the address of the text
    // pointer.
    if (ddm_SetValue(item.id, devmode, printerData, DdmTypeWStr, static_cast<DWORD>((chars + 1) * sizeof(WCHAR)),
                     &text) != DdmOk) {
      return FALSE;
    }
  }
  return TRUE;
}

// Reads the items into a record that is cleared first. On failure the fields read before it stay
// filled, so the caller must look at the result before using the record.
BOOL uiSenderInfoCopy(void* devmode, void* printerData, FaxSenderInfo* record) {
  if (devmode == nullptr || record == nullptr) return FALSE;
  *record = FaxSenderInfo{};
  for (const SenderItem& item : kSenderItems) {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    // An item of another type is refused, because its value could not be used as a pointer to
    // text.
    if (ddm_GetValue(item.id, devmode, printerData, &type, &size, &value) != DdmOk || type != DdmTypeWStr) return FALSE;
    const auto* text = reinterpret_cast<const WCHAR*>(value);
    // Counts up to the terminator but not beyond the reported size, so a text without a terminator
    // is not read past its end.
    size_t chars = 0;
    while (chars < size / sizeof(WCHAR) && text[chars] != u'\0') ++chars;
    if ((chars + 1) * sizeof(WCHAR) > item.bytes) return FALSE;
    // The terminator is not copied; the field was zeroed, and the check above leaves at least one
    // character free after the text.
    std::memcpy(reinterpret_cast<BYTE*>(record) + item.offset, text, chars * sizeof(WCHAR));
  }
  return TRUE;
}

// Unlike SenderDialogSelected, this also returns the empty record when the none line is selected,
// so callers have to test the name. The record belongs to the line and must not be freed or kept
// after the list changes.
const FaxSenderInfo* uiSenderSelected(HWND dialog, LONG comboId) {
  HWND combo = SenderDialogCombo(dialog, comboId);
  const auto line = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
  return line >= 0 ? LineRecord(combo, line) : nullptr;
}

void uiFreeSenderInfo(HWND dialog, LONG comboId) {
  HWND combo = SenderDialogCombo(dialog, comboId);
  const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  // Runs from the last line to the first, because deleting a line moves the later ones down and
  // would make a forward loop skip some.
  for (int i = count; i-- > 0;) DeleteLine(combo, i);
}

// Builds the combo from the stored senders and the current items. uiSenderListPlan decides on the
// lines, the selection and what happens to the items; this method carries the plan out. It returns
// the plan's result, or -1 when the items cannot be read or a line cannot be made.
int uiSenderListInit(MsgInfo* info, LONG comboId, int mode) {
  if (info == nullptr) return -1;
  FaxSenderInfo stored[kSenderListMax] = {};
  const int read = uiFax_RegReadStruct(kSenderKey, kSenderStem, stored, kSenderListMax);
  FaxSenderInfo current{};
  // Read before the combo is touched, so a failure here leaves the old lines in place.
  if (!uiSenderInfoCopy(info->devmode, info->printerData, &current)) return -1;
  // A negative count from the registry read is taken as an empty list.
  const SenderListPlan plan = uiSenderListPlan(std::vector<FaxSenderInfo>(stored, stored + std::max(read, 0)), current, mode);
  HWND combo = SenderDialogCombo(info->dialog, comboId);
  // The old lines and their records go first, so that a second call does not double the list.
  uiFreeSenderInfo(info->dialog, comboId);
  if (!uiSetSenderInfoCombo(info->dialog, comboId, plan.lines)) return -1;
  // Added after the senders so that it comes last and the plan's line numbers stay right.
  if (!uiAddNoneSender(info->dialog, comboId)) return -1;
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(plan.selected), 0);
  // The selected number is used as an index into the plan's own lines, which do not include the
  // none line, so this flag may be set only when a sender is selected.
  if (plan.itemsTakeSelected) uiSetSenderInfoToDevmode(info->devmode, info->printerData, &plan.lines[plan.selected]);
  if (plan.clearItems) ClearItems(info);
  // Shown last, when the combo and the items already have their final contents.
  if (plan.message != 0) uiFaxMessage(info, static_cast<LONG>(plan.message), MB_OK | MB_ICONWARNING);
  return plan.result;
}
