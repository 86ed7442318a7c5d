/*
 * Asks for the accounting identity when a print job starts and stores it in the job's settings.
 * _PrinterStartDocProc decides between the outside component, the dialog and no prompt at all. The
 * dialog's handlers share one QmrPopupParam, which is set at WM_INITDIALOG and looked up for later
 * messages. Text travels from an edit through the rule check into the stored item, and a refused
 * text is replaced by the stored one. The dialog edits a copy of the devmode, which is copied back
 * only after OK.
 */
#include "docevent/accounting_prompt.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/ddd/ddd_access.h"
#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/scrambler/scrambler.h"
#include "core/usersettings/user_setting_info.h"
#include "core/util/device_kind.h"
#include "core/util/ordered_sprintf.h"
#include "core/util/resource_service.h"
#include "docevent/accounting_rules.h"
#include "docevent/alt_qmr.h"
#include "framework/char_class.h"
#include "framework/typed_text.h"
#include "framework/ui_accessors.h"
#include "framework/ui_device_queries.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/shell_help.h"
#include "platform/win/codepage.h"
#include "platform/win/memory.h"
#include "winnt4.0/addon/halcyra_ready.h"

namespace {

constexpr DWORD kItemSetSelect = 0x142B;
constexpr DWORD kItemFaxWithoutSheet = 0x017D;
constexpr DWORD kAccountingPromptItemUserType = 0x143F;
constexpr DWORD kItemUseComponent = 0x1442;
constexpr DWORD kHiddenTypeCapability = 0xFFFF0000u + 44;
constexpr UINT kAccountingPromptCaptionString = 265, kCancelledString = 5192;
constexpr int kAccountingPromptOk = 1092, kAccountingPromptCancel = 1091;
constexpr int kTypeGroup = 3551, kConfirmRadio = 3552, kChargedRadio = 3553;
constexpr int kAccountingPromptMessageChars = 512;
constexpr int kAccountingPromptHelp = 1341;
constexpr DWORD kAccountingPromptHelpContext = 42730;
// Control and help context of each control, for WM_HELP and WM_CONTEXTMENU.
constexpr DWORD kHelpPairs[] = {3552, 42710, 3553, 42720, 1299, 40080, 1343, 40080, 1300, 40090, 1347, 40090,
                                3522, 42530, 3523, 42530, 3529, 42580, 3531, 42580, 3530, 42590, 3532, 42590,
                                1092, 1520,  1091, 1530,  1090, 1540,  1341, 7777,  0,    0};

// Items of the two settings sets: {set 0, set 1}.
struct SetItems {
  DWORD prompt, keepInput, maskUser, maskAccount;
};
constexpr SetItems kSets[2] = {{0x142D, 0x1431, 0x1433, 0x1435}, {0x142C, 0x1430, 0x1432, 0x1434}};

QmrPopupParam* ParamOf(HWND dialog) { return reinterpret_cast<QmrPopupParam*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

DWORD AccountingPromptNumber(const QmrPopupParam& p, DWORD id) { return Halcyra_ItemNumber(p.devmode, p.printerData, id); }

// Reads the item first to learn its type and size, then writes the new value with the same two. An
// item that can't be read is not written.
bool AccountingPromptSetNumber(QmrPopupParam& p, DWORD id, ULONG_PTR value) {
  DWORD type = 0, size = 0;
  ULONG_PTR current = 0;
  return ddm_GetValue(id, p.devmode, p.printerData, &type, &size, &current) == DdmOk &&
         ddm_SetValue(id, p.devmode, p.printerData, type, size, &value) == DdmOk;
}

// The stored text of an edit's item, decoded when it is stored encoded.
std::u16string StoredText(QmrPopupParam& p, const QmrEdit& e) {
  // An empty text is stored without encoding, so it is returned as it is. A text that fails to
  // decode shows as empty. The decoder's buffer is freed here even when the call reports failure.
  const std::u16string stored = Halcyra_ItemText(p.devmode, p.printerData, e.item);
  if ((e.flags & QMR_STORED_ENCODED) == 0 || stored.empty()) return stored;
  LPWSTR decoded = nullptr;
  std::u16string text;
  if (qvlib_EncodeOrDecodeData(2, stored.c_str(), &decoded) && decoded != nullptr) text = decoded;
  if (decoded != nullptr) GlobalFree(decoded);
  return text;
}

std::u16string EditText(HWND dialog, int id, int maxChars) {
  // Room for one character more than maxChars plus the terminator, so that the caller can tell an
  // over-long text from one that just fits: with 32, up to 33 characters come back.
  std::vector<WCHAR> text(static_cast<size_t>(maxChars) + 2, 0);
  GetDlgItemTextW(dialog, id, text.data(), maxChars + 2);
  return text.data();
}

std::u16string AccountingPromptLoadText(UINT id) {
  WCHAR text[kAccountingPromptMessageChars] = {};
  resource_LoadString(id, text, kAccountingPromptMessageChars);
  return text;
}

// The rule's error message, one at a time, with the item's name and its limits.
void ShowEntryError(HWND dialog, QmrPopupParam& p, const QmrEdit& e, LONG least, LONG most) {
  // The message box takes the focus from the edit, and that sends another EN_KILLFOCUS. While
  // inMessage is set, uiDlgQMRPopup skips the check, so one error doesn't raise a second message.
  if (e.errorString == QMR_NO_MESSAGE || p.inMessage != 0) return;
  p.inMessage = 1;
  LPWSTR name = nullptr;
  if (p.ddd != nullptr) ddma_GetNameFromDDD(p.ddd->main, p.ddd->linked, static_cast<WORD>(e.item), nullptr, &name);
  const std::u16string format = AccountingPromptLoadText(static_cast<UINT>(e.errorString));
  WCHAR text[kAccountingPromptMessageChars] = {};
  LPCWSTR itemName = name != nullptr ? name : u"";
  // Message 425 is given two more numbers: with most at 32 the arguments after the name are least,
  // 32, 32 and 16.
  if (e.errorString == 425) {
    OrderedSprintf(text, kAccountingPromptMessageChars, format.c_str(), itemName, least, most, most, most / 2);
  } else {
    OrderedSprintf(text, kAccountingPromptMessageChars, format.c_str(), itemName, least, most);
  }
  if (name != nullptr) dddFreeBlock(name);
  const std::u16string caption = AccountingPromptLoadText(kAccountingPromptCaptionString);
  MessageBoxW(dialog, text, caption.c_str(), MB_OK | MB_ICONWARNING);
  p.inMessage = 0;
}

void ShowEditText(HWND dialog, QmrPopupParam& p, const QmrEdit& e) {
  SetDlgItemTextW(dialog, e.edit, StoredText(p, e).c_str());
}

// The entry check of one edit: a passing text is stored (encoded when the rule says so); a failing
// one gets the rule's message, the focus and its stored value back. True when it passed.
bool local_EditKillChange(HWND dialog, QmrPopupParam& p, const QmrEdit& e) {
  const std::u16string text = EditText(dialog, e.edit, e.maxChars);
  // An over-long text is put back without a message; the other failures, a failed store among
  // them, show one.
  const bool silent = text.size() > static_cast<size_t>(e.maxChars);
  if (QmrTextPasses(p.ddd, e, text) && QmrStoreText(p.devmode, p.printerData, e, text)) return true;
  if (!silent) {
    LONG least = 0, most = 0;
    QmrItemLimits(p.ddd, e, &least, &most);
    ShowEntryError(dialog, p, e, least, most);
  }
  SetFocus(GetDlgItem(dialog, e.edit));
  ShowEditText(dialog, p, e);
  return false;
}

// The texts back at the model's defaults; a text the model gives no default is emptied.
void ResetItems(QmrPopupParam& p, std::initializer_list<DWORD> items) {
  constexpr int kNoDefault = 2;
  for (DWORD id : items) {
    if (cdmSetDefaultData(p.ddd, p.devmode, id, p.printerData, nullptr) == kNoDefault) {
      QmrStoreText(p.devmode, p.printerData, *QmrEditOfItem(id), u"");
    }
  }
}

// The type's group shown, the other hidden; OK and the charged user's password follow the user ID.
void ShowGroup(HWND dialog, QmrPopupParam& p) {
  const bool charged = AccountingPromptNumber(p, kAccountingPromptItemUserType) == 1;
  for (size_t i = 0; i < std::size(kQmrEdits); ++i) {
    // The table holds the three confirmation edits first. When charged is true, indexes 3 and 4
    // are shown and 0 to 2 hidden; when it is false, the other way round.
    const bool shown = (i >= kQmrConfirmEdits) == charged;
    for (int id : {kQmrEdits[i].edit, kQmrEdits[i].label}) {
      ShowWindow(GetDlgItem(dialog, id), shown ? SW_SHOW : SW_HIDE);
    }
  }
  const int userEdit = charged ? 3531 : 1343;
  // Taken from the control and not from the stored item, so OK follows the typing before the text
  // has been checked and stored.
  const bool hasUser = GetWindowTextLengthW(GetDlgItem(dialog, userEdit)) > 0;
  EnableWindow(GetDlgItem(dialog, kAccountingPromptOk), hasUser ? TRUE : FALSE);
  if (charged) {
    for (int id : {3530, 3532}) EnableWindow(GetDlgItem(dialog, id), hasUser ? TRUE : FALSE);
  }
}

void FillEdits(HWND dialog, QmrPopupParam& p) {
  for (const QmrEdit& e : kQmrEdits) {
    // The limit binds what the user types or pastes, not text set by the program, and it counts
    // characters. The ANSI byte length is watched separately in OnEditChange.
    SendDlgItemMessageW(dialog, e.edit, EM_LIMITTEXT, static_cast<WPARAM>(e.maxChars), 0);
    ShowEditText(dialog, p, e);
  }
}

void AccountingPromptInitDialog(HWND dialog, QmrPopupParam& p) {
  const SetItems& set = kSets[p.set];
  // Without keepInput the previous identity is dropped. This comes before FillEdits, which shows
  // whatever the items hold by then.
  if (AccountingPromptNumber(p, set.keepInput) == 0) {
    ResetItems(p, {kQmrItemConfirmUser, kQmrItemConfirmPassword, kQmrItemAccount, kQmrItemChargedUser,
                   kQmrItemChargedPassword});
  }
  for (int id : {1343, 3531}) {
    if (AccountingPromptNumber(p, set.maskUser) != 0) SendDlgItemMessageW(dialog, id, EM_SETPASSWORDCHAR, u'*', 0);
  }
  if (AccountingPromptNumber(p, set.maskAccount) != 0) SendDlgItemMessageW(dialog, 3523, EM_SETPASSWORDCHAR, u'*', 0);
  // The type is forced to 0 before the radio buttons are set from it, and both are disabled so
  // that it can't be changed.
  if (p.fixedType != 0) {
    AccountingPromptSetNumber(p, kAccountingPromptItemUserType, 0);
    for (int id : {kConfirmRadio, kChargedRadio}) EnableWindow(GetDlgItem(dialog, id), FALSE);
  }
  CheckRadioButton(dialog, kConfirmRadio, kChargedRadio, AccountingPromptNumber(p, kAccountingPromptItemUserType) == 1 ? kChargedRadio : kConfirmRadio);
  if (p.ddd != nullptr && qvLib_CheckCapability_Indirect(p.ddd->main, kHiddenTypeCapability)) {
    for (int id : {kTypeGroup, kConfirmRadio, kChargedRadio}) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
  }
  FillEdits(dialog, p);
  // Last, because it reads the length of the filled user edit to decide whether OK is enabled.
  ShowGroup(dialog, p);
}

// The driver's help file: the dialog's context for HELP_CONTEXT, the control's pair otherwise.
void ShowHelp(const QmrPopupParam& p, HWND window, UINT command) {
  LPWSTR file = uiGetHelpFileNameForReg(p.printer);
  if (file == nullptr) return;
  // The two control help commands take an array of control and context pairs that ends with 0, 0;
  // HELP_CONTEXT takes a single number.
  const ULONG_PTR data = command == HELP_CONTEXT ? kAccountingPromptHelpContext : reinterpret_cast<ULONG_PTR>(kHelpPairs);
  WinHelpW(window, file, command, data);
  GlobalFree(file);
}

void OnEditChange(HWND dialog, QmrPopupParam& p, const QmrEdit& e) {
  const std::u16string text = EditText(dialog, e.edit, e.maxChars + 1);
  LONG least = 0, most = 0;
  QmrItemLimits(p.ddd, e, &least, &most);
  // Counts bytes because one character may take two in the ANSI code page: 17 such characters make
  // 34 bytes and exceed a limit of 32, though the edit accepts 32 characters. The edit then goes
  // back to its stored text, so everything typed since the last passed check is lost, not just the
  // last character.
  const auto bytes = static_cast<LONG>(QmrAnsi(text).size());
  if (bytes > most || bytes > e.maxChars) ShowEditText(dialog, p, e);
  if (e.edit == 1343 || e.edit == 3531) ShowGroup(dialog, p);
}

void OnOk(HWND dialog, QmrPopupParam& p) {
  // Enter can press OK while an edit still has the focus, so its text may not have been stored
  // yet. All five edits are checked, the hidden group's too, and the first failure keeps the
  // dialog open.
  for (int id : {1343, 1347, 3523, 3531, 3532}) {
    if (!local_EditKillChange(dialog, p, *QmrEditOfControl(id))) return;
  }
  // Clears the identity of the type that was not chosen. It must follow the checks above, because
  // these store the texts of both groups.
  if (AccountingPromptNumber(p, kAccountingPromptItemUserType) == 1) {
    ResetItems(p, {kQmrItemConfirmUser, kQmrItemConfirmPassword, kQmrItemAccount});
  } else {
    ResetItems(p, {kQmrItemChargedUser, kQmrItemChargedPassword});
  }
  EndDialog(dialog, 1);
}

}  // namespace

INT_PTR CALLBACK uiDlgQMRPopup(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Stored before the dialog is set up, because filling the edits can send notifications that
    // need it.
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    AccountingPromptInitDialog(dialog, *reinterpret_cast<QmrPopupParam*>(lParam));
    return TRUE;
  }
  QmrPopupParam* p = ParamOf(dialog);
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when there is no parameter yet.
  if (p == nullptr) return FALSE;
  if (message == WM_HELP) {
    const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
    if (help != nullptr) ShowHelp(*p, static_cast<HWND>(help->hItemHandle), HELP_WM_HELP);
    return TRUE;
  }
  if (message == WM_CONTEXTMENU) {
    ShowHelp(*p, reinterpret_cast<HWND>(wParam), HELP_CONTEXTMENU);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (const QmrEdit* e = QmrEditOfControl(id); e != nullptr) {
    if (code == EN_KILLFOCUS && p->inMessage == 0) local_EditKillChange(dialog, *p, *e);
    if (code == EN_CHANGE) OnEditChange(dialog, *p, *e);
    return TRUE;
  }
  switch (id) {
    case kConfirmRadio:
    case kChargedRadio:
      // The type is written first; FillEdits and ShowGroup then work from the stored items, so OK
      // is judged by the user edit that has just become visible.
      AccountingPromptSetNumber(*p, kAccountingPromptItemUserType, id == kChargedRadio ? 1 : 0);
      FillEdits(dialog, *p);
      ShowGroup(dialog, *p);
      return TRUE;
    case IDOK:
    case kAccountingPromptOk:
      OnOk(dialog, *p);
      return TRUE;
    case kAccountingPromptHelp:
      ShowHelp(*p, dialog, HELP_CONTEXT);
      return TRUE;
    // IDCANCEL is what Esc and the close box send; both end like the Cancel button.
    case IDCANCEL:
    case kAccountingPromptCancel: {
      const std::u16string text = AccountingPromptLoadText(kCancelledString), caption = AccountingPromptLoadText(kAccountingPromptCaptionString);
      MessageBoxW(dialog, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
      EndDialog(dialog, 0);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

int _PrinterStartDocProc(HANDLE printer, HDC /*dc*/, BYTE* devmode, BYTE* printerData, CdddHandle* ddd, DWORD fax) {
  HINSTANCE module = resource_get_hInstance();
  if (module == nullptr) return -1;
  HWND owner = GetActiveWindow();
  QmrPopupParam p{printer, nullptr, printerData, ddd, 0, 0, 0};
  // The order is inverted: a nonzero item selects set 0, zero selects set 1.
  p.set = Halcyra_ItemNumber(devmode, printerData, kItemSetSelect) != 0 ? 0 : 1;
  if (Halcyra_ItemNumber(devmode, printerData, kItemUseComponent) != 0) {
    BOOL usable = FALSE;
    if (!uiCom_IsEnableAltQMR(ddd, &usable)) return -1;
    // A usable component replaces the dialog altogether, and its result is returned even when it
    // is not 1. When it is not usable, the job goes on to the dialog below.
    if (usable) {
      const int entered = local_CallAltQMR(owner, devmode, printerData, ddd);
      if (entered == 1 && local_PrintSettingForAltQMR(devmode, printerData, kSets[p.set].prompt) != 1) return -1;
      return entered;
    }
  }
  if (Halcyra_ItemNumber(devmode, printerData, kSets[p.set].prompt) != 1) return 1;
  // Reads kDevmodeLongSize bytes, so the caller's devmode must be at least that long.
  std::vector<BYTE> copy(devmode, devmode + kDevmodeLongSize);
  p.devmode = copy.data();
  // A fax job is limited to the confirmation user unless kItemFaxWithoutSheet is 1.
  p.fixedType = fax != 0 && Halcyra_ItemNumber(devmode, printerData, kItemFaxWithoutSheet) != 1 ? 1 : 0;
  const INT_PTR answer =
      DialogBoxParamW(module, MAKEINTRESOURCEW(kQmrDialog), owner, uiDlgQMRPopup, reinterpret_cast<LPARAM>(&p));
  // Covers Cancel, which gives 0, and a dialog that could not be created, which gives -1.
  if (answer != 1) return -1;
  std::memcpy(devmode, copy.data(), kDevmodeLongSize);
  UserSettingInfo settings{};
  // Saving the user's settings is an extra step: if reading them fails, the job still starts.
  if (GetCurrentUserSettingInfo(printer, ddd, printerData, &settings)) {
    SaveCurrentUserSettingInfo(printer, ddd, &settings, 0);
  }
  return 1;
}
