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
#include "framework/char_class.h"
#include "framework/typed_text.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/win/codepage.h"
#include "platform/win/memory.h"
#include "winnt4.0/addon/halcyra_ready.h"

namespace {

constexpr DWORD kItemSetSelect = 0x142B;
constexpr DWORD kItemFaxWithoutSheet = 0x017D;
constexpr DWORD kItemUserType = 0x143F;
constexpr DWORD kItemConfirmUser = 0x1436, kItemConfirmPassword = 0x1437, kItemAccount = 0x1438,
                kItemChargedUser = 0x1440, kItemChargedPassword = 0x1441;
constexpr DWORD kHiddenTypeCapability = 0xFFFF0000u + 44;
constexpr DWORD kEditStoredEncoded = 0x2000;
constexpr int kNoMessage = -3;
constexpr UINT kCaptionString = 265, kCancelledString = 5192;
constexpr int kOk = 1092, kCancel = 1091;
constexpr int kTypeGroup = 3551, kConfirmRadio = 3552, kChargedRadio = 3553;
constexpr int kMessageChars = 512;

// Items of the two settings sets: {set 0, set 1}.
struct SetItems {
  DWORD prompt, keepInput, maskUser, maskAccount;
};
constexpr SetItems kSets[2] = {{0x142D, 0x1431, 0x1433, 0x1435}, {0x142C, 0x1430, 0x1432, 0x1434}};

// One edit of the dialog and the rule its text must pass.
struct QmrEdit {
  int edit;
  int label;
  DWORD item;
  DWORD flags;
  int maxChars;
  UINT allowed1[4];  // 0-ended string lists of the character classes
  UINT allowed2[2];
  int errorString;
};
constexpr QmrEdit kEdits[] = {
    {1343, 1299, kItemConfirmUser, 0x202, 32, {9235, 9220, 9221, 0}, {9222, 0}, 425},
    {1347, 1300, kItemConfirmPassword, 0x2202, 12, {9235, 9220, 0, 0}, {9233, 0}, 738},
    {3523, 3522, kItemAccount, 0x202, 32, {9235, 9220, 0, 0}, {9233, 0}, 738},
    {3531, 3529, kItemChargedUser, 0x302, 24, {9235, 9220, 9221, 0}, {9222, 0}, 425},
    {3532, 3530, kItemChargedPassword, 0x2602, 12, {9219, 0, 0, 0}, {9233, 0}, 743},
};
// The edits of each user-ID type: the first three are the confirmation user's, the last two the
// charged user's.
constexpr size_t kConfirmEdits = 3;

QmrPopupParam* ParamOf(HWND dialog) { return reinterpret_cast<QmrPopupParam*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

DWORD Number(const QmrPopupParam& p, DWORD id) { return Halcyra_ItemNumber(p.devmode, p.printerData, id); }

bool SetNumber(QmrPopupParam& p, DWORD id, ULONG_PTR value) {
  DWORD type = 0, size = 0;
  ULONG_PTR current = 0;
  return ddm_GetValue(id, p.devmode, p.printerData, &type, &size, &current) == DdmOk &&
         ddm_SetValue(id, p.devmode, p.printerData, type, size, &value) == DdmOk;
}

bool SetText(QmrPopupParam& p, DWORD id, const std::u16string& text) {
  LPCWSTR value = text.c_str();
  return ddm_SetValue(id, p.devmode, p.printerData, DdmTypeWStr, static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)),
                      &value) == DdmOk;
}

// The stored text of an edit's item, decoded when it is stored encoded.
std::u16string StoredText(QmrPopupParam& p, const QmrEdit& e) {
  const std::u16string stored = Halcyra_ItemText(p.devmode, p.printerData, e.item);
  if ((e.flags & kEditStoredEncoded) == 0 || stored.empty()) return stored;
  LPWSTR decoded = nullptr;
  std::u16string text;
  if (qvlib_EncodeOrDecodeData(2, stored.c_str(), &decoded) && decoded != nullptr) text = decoded;
  if (decoded != nullptr) GlobalFree(decoded);
  return text;
}

std::u16string EditText(HWND dialog, int id, int maxChars) {
  std::vector<WCHAR> text(static_cast<size_t>(maxChars) + 2, 0);
  GetDlgItemTextW(dialog, id, text.data(), maxChars + 2);
  return text.data();
}

std::string Ansi(const std::u16string& text) {
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string ansi(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, ansi.data(), bytes, nullptr, nullptr);
  ansi.pop_back();
  return ansi;
}

// The device description's length limits of a text item (its choices 1 and 2); the rule's own
// maximum where the model names none.
void ItemLimits(const QmrPopupParam& p, const QmrEdit& e, LONG* least, LONG* most) {
  *least = 0;
  *most = e.maxChars;
  if (p.ddd == nullptr) return;
  LONG* out[2] = {least, most};
  for (WORD n = 1; n <= 2; ++n) {
    LPWSTR name = nullptr;
    void* value = nullptr;
    WORD type = 0;
    LONG number = 0;
    if (ddma_GetNameAndDEVMODE(p.ddd->main, p.ddd->linked, static_cast<WORD>(e.item), n, &name, &value, &type) ==
            DDD_OK &&
        value != nullptr && cdddNumberFromBlock(value, type, &number)) {
      *out[n - 1] = number;
    }
    dddFreeBlock(name);
    dddFreeBlock(value);
  }
}

std::u16string LoadText(UINT id) {
  WCHAR text[kMessageChars] = {};
  resource_LoadString(id, text, kMessageChars);
  return text;
}

// The rule's error message, one at a time, with the item's name and its limits.
void ShowEntryError(HWND dialog, QmrPopupParam& p, const QmrEdit& e, LONG least, LONG most) {
  if (e.errorString == kNoMessage || p.inMessage != 0) return;
  p.inMessage = 1;
  LPWSTR name = nullptr;
  if (p.ddd != nullptr) ddma_GetNameFromDDD(p.ddd->main, p.ddd->linked, static_cast<WORD>(e.item), nullptr, &name);
  const std::u16string format = LoadText(static_cast<UINT>(e.errorString));
  WCHAR text[kMessageChars] = {};
  LPCWSTR itemName = name != nullptr ? name : u"";
  if (e.errorString == 425) {
    OrderedSprintf(text, kMessageChars, format.c_str(), itemName, least, most, most, most / 2);
  } else {
    OrderedSprintf(text, kMessageChars, format.c_str(), itemName, least, most);
  }
  if (name != nullptr) dddFreeBlock(name);
  const std::u16string caption = LoadText(kCaptionString);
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
  LONG least = 0, most = 0;
  ItemLimits(p, e, &least, &most);
  bool ok = text.size() <= static_cast<size_t>(e.maxChars);
  const bool silent = !ok;
  if (ok) {
    HMODULE module = resource_get_hInstance();
    BYTE* allowed1 = local_GetCodeTable(module, e.allowed1, UiCharClassKind::kAllowed1Byte);
    BYTE* allowed2 = local_GetCodeTable(module, e.allowed2, UiCharClassKind::kAllowed2Byte);
    UiTextMarks marks{};
    uiLoadTextMarks(module, &marks);
    const std::string ansi = Ansi(text);
    const bool emptyPasses = ansi.empty() && (e.flags & UI_EDIT_EMPTY_ALLOWED) != 0;
    ok = allowed1 != nullptr && uiIsStr(text.c_str(), allowed1, allowed2, nullptr, nullptr, e.flags, 0, marks) &&
         (emptyPasses || (static_cast<LONG>(ansi.size()) >= least && static_cast<LONG>(ansi.size()) <= most));
    if (allowed1 != nullptr) GlobalFree(allowed1);
    if (allowed2 != nullptr) GlobalFree(allowed2);
  }
  if (ok) {
    std::u16string stored = text;
    if ((e.flags & kEditStoredEncoded) != 0 && !text.empty()) {
      LPWSTR encoded = nullptr;
      ok = qvlib_EncodeOrDecodeData(1, text.c_str(), &encoded) && encoded != nullptr;
      if (ok) stored = encoded;
      if (encoded != nullptr) GlobalFree(encoded);
    }
    ok = ok && SetText(p, e.item, stored);
  }
  if (ok) return true;
  if (!silent) ShowEntryError(dialog, p, e, least, most);
  SetFocus(GetDlgItem(dialog, e.edit));
  ShowEditText(dialog, p, e);
  return false;
}

const QmrEdit* EditOf(int id) {
  for (const QmrEdit& e : kEdits) {
    if (e.edit == id) return &e;
  }
  return nullptr;
}

// The texts back at the model's defaults; a text the model gives no default is emptied.
void ResetItems(QmrPopupParam& p, std::initializer_list<DWORD> items) {
  constexpr int kNoDefault = 2;
  for (DWORD id : items) {
    if (cdmSetDefaultData(p.ddd, p.devmode, id, p.printerData, nullptr) == kNoDefault) SetText(p, id, u"");
  }
}

// The type's group shown, the other hidden; OK and the charged user's password follow the user ID.
void ShowGroup(HWND dialog, QmrPopupParam& p) {
  const bool charged = Number(p, kItemUserType) == 1;
  for (size_t i = 0; i < std::size(kEdits); ++i) {
    const bool shown = (i >= kConfirmEdits) == charged;
    for (int id : {kEdits[i].edit, kEdits[i].label}) ShowWindow(GetDlgItem(dialog, id), shown ? SW_SHOW : SW_HIDE);
  }
  const int userEdit = charged ? 3531 : 1343;
  const bool hasUser = GetWindowTextLengthW(GetDlgItem(dialog, userEdit)) > 0;
  EnableWindow(GetDlgItem(dialog, kOk), hasUser ? TRUE : FALSE);
  if (charged) {
    for (int id : {3530, 3532}) EnableWindow(GetDlgItem(dialog, id), hasUser ? TRUE : FALSE);
  }
}

void FillEdits(HWND dialog, QmrPopupParam& p) {
  for (const QmrEdit& e : kEdits) {
    SendDlgItemMessageW(dialog, e.edit, EM_LIMITTEXT, static_cast<WPARAM>(e.maxChars), 0);
    ShowEditText(dialog, p, e);
  }
}

void InitDialog(HWND dialog, QmrPopupParam& p) {
  const SetItems& set = kSets[p.set];
  if (Number(p, set.keepInput) == 0) {
    ResetItems(p, {kItemConfirmUser, kItemConfirmPassword, kItemAccount, kItemChargedUser, kItemChargedPassword});
  }
  for (int id : {1343, 3531}) {
    if (Number(p, set.maskUser) != 0) SendDlgItemMessageW(dialog, id, EM_SETPASSWORDCHAR, u'*', 0);
  }
  if (Number(p, set.maskAccount) != 0) SendDlgItemMessageW(dialog, 3523, EM_SETPASSWORDCHAR, u'*', 0);
  if (p.fixedType != 0) {
    SetNumber(p, kItemUserType, 0);
    for (int id : {kConfirmRadio, kChargedRadio}) EnableWindow(GetDlgItem(dialog, id), FALSE);
  }
  CheckRadioButton(dialog, kConfirmRadio, kChargedRadio, Number(p, kItemUserType) == 1 ? kChargedRadio : kConfirmRadio);
  if (p.ddd != nullptr && qvLib_CheckCapability_Indirect(p.ddd->main, kHiddenTypeCapability)) {
    for (int id : {kTypeGroup, kConfirmRadio, kChargedRadio}) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
  }
  FillEdits(dialog, p);
  ShowGroup(dialog, p);
}

void OnEditChange(HWND dialog, QmrPopupParam& p, const QmrEdit& e) {
  const std::u16string text = EditText(dialog, e.edit, e.maxChars + 1);
  LONG least = 0, most = 0;
  ItemLimits(p, e, &least, &most);
  const auto bytes = static_cast<LONG>(Ansi(text).size());
  if (bytes > most || bytes > e.maxChars) ShowEditText(dialog, p, e);
  if (e.edit == 1343 || e.edit == 3531) ShowGroup(dialog, p);
}

void OnOk(HWND dialog, QmrPopupParam& p) {
  for (int id : {1343, 1347, 3523, 3531, 3532}) {
    if (!local_EditKillChange(dialog, p, *EditOf(id))) return;
  }
  if (Number(p, kItemUserType) == 1) {
    ResetItems(p, {kItemConfirmUser, kItemConfirmPassword, kItemAccount});
  } else {
    ResetItems(p, {kItemChargedUser, kItemChargedPassword});
  }
  EndDialog(dialog, 1);
}

}  // namespace

INT_PTR CALLBACK uiDlgQMRPopup(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    InitDialog(dialog, *reinterpret_cast<QmrPopupParam*>(lParam));
    return TRUE;
  }
  QmrPopupParam* p = ParamOf(dialog);
  if (message != WM_COMMAND || p == nullptr) return FALSE;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (const QmrEdit* e = EditOf(id); e != nullptr) {
    if (code == EN_KILLFOCUS && p->inMessage == 0) local_EditKillChange(dialog, *p, *e);
    if (code == EN_CHANGE) OnEditChange(dialog, *p, *e);
    return TRUE;
  }
  switch (id) {
    case kConfirmRadio:
    case kChargedRadio:
      SetNumber(*p, kItemUserType, id == kChargedRadio ? 1 : 0);
      FillEdits(dialog, *p);
      ShowGroup(dialog, *p);
      return TRUE;
    case IDOK:
    case kOk:
      OnOk(dialog, *p);
      return TRUE;
    case IDCANCEL:
    case kCancel: {
      const std::u16string text = LoadText(kCancelledString), caption = LoadText(kCaptionString);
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
  p.set = Halcyra_ItemNumber(devmode, printerData, kItemSetSelect) != 0 ? 0 : 1;
  if (Halcyra_ItemNumber(devmode, printerData, kSets[p.set].prompt) != 1) return 1;
  std::vector<BYTE> copy(devmode, devmode + kDevmodeLongSize);
  p.devmode = copy.data();
  p.fixedType = fax != 0 && Halcyra_ItemNumber(devmode, printerData, kItemFaxWithoutSheet) != 1 ? 1 : 0;
  const INT_PTR answer =
      DialogBoxParamW(module, MAKEINTRESOURCEW(kQmrDialog), owner, uiDlgQMRPopup, reinterpret_cast<LPARAM>(&p));
  if (answer != 1) return -1;
  std::memcpy(devmode, copy.data(), kDevmodeLongSize);
  UserSettingInfo settings{};
  if (GetCurrentUserSettingInfo(printer, ddd, printerData, &settings)) SaveCurrentUserSettingInfo(printer, ddd, &settings, 0);
  return 1;
}
