// The address-book file of the send page: the combo with the user's last ten files, browsing for a
// file, and the recipient dialog library that takes recipients from it.
#include "core/ddd/ddd_printer_info.h"
#include "core/util/resource_service.h"
#include "fax/helpers/fax_reg_list.h"
#include "fax/helpers/fax_text_fit.h"
#include "fax/recip_library.h"
#include "fax/send_page/recipient_list_box.h"
#include "fax/send_page/send_page_context.h"
#include "fax/send_page/send_page_handlers.h"
#include "framework/button_control.h"
#include "framework/dispatch.h"
#include "framework/edit_info.h"
#include "framework/msg_info_access.h"
#include "framework/simple_controls.h"
#include "framework/typed_text.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/win/win32.h"

#include <vector>

namespace {

// The printer-information string with this number is the first half of the registry key; string
// kAddressBookKeyString completes it. Lists already stored are found by these two and kStem, so a
// change to one of the three makes them unreachable.
constexpr WORD kPiUserKey = 33;
constexpr UINT kAddressBookKeyString = 4649;
constexpr WCHAR kStem[] = u"ADDRESSBOOK_FILENAME";
// Room for 260 characters and the terminating zero.
constexpr DWORD kSendPageAddressBookPathChars = 261;
constexpr int kPathBytes = 260;
constexpr LONG kMsgBadPath = 5041;
constexpr LONG kMsgRecentListNotSaved = 5199;
constexpr UINT kPathChars1[] = {9235, 9220, 9234, 9221, 0};
constexpr UINT kPathChars2[] = {9222, 0};
// A refusal under this rule goes with message 5041, which SendPageAddressBookTakeTyped shows
// itself.
constexpr UiEditStr kPathRule = {kPathChars1, kPathChars2, nullptr, nullptr, kMsgBadPath, 0};

// uiFaxMarkChanged counts the ids up to the 0, so the 0 has to stay last.
DDMID FaxRefferChangeId[] = {kItemAddressBook, 0};

// The per-user key of the list: the model's key (printer-information string 33) and string 4649.
std::u16string ListKey(const MsgInfo* info) {
  // An empty key means that there is no place for the list: StoredPaths then yields no paths, and
  // StoreList reports message 5199.
  if (info == nullptr || info->ddd == nullptr) return {};
  LPWSTR base = ddd_GetPrinterInfo_orderedString_Indirect(info->ddd->main, kPiUserKey, 0);
  WCHAR tail[64] = {};
  if (base == nullptr || LoadStringW(resource_get_hInstance(), kAddressBookKeyString, tail, 64) <= 0) return {};
  return std::u16string(base) + tail;
}

std::vector<std::u16string> StoredPaths(const MsgInfo* info) {
  const std::u16string key = ListKey(info);
  return key.empty() ? std::vector<std::u16string>() : uiFax_RegReadStrings(key.c_str(), kStem, kSendPageAddressBookPathChars);
}

HWND SendPageAddressBookCombo(const MsgInfo* info) { return GetDlgItem(info->dialog, kSendAddressBook); }

std::u16string SendPageAddressBookLineText(HWND combo, int line) {
  // CB_GETLBTEXT takes no buffer size, so the length is asked first. CB_ERR is negative and gives
  // the empty text; 260 characters still fit with their zero, 261 do not.
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(line), 0);
  if (length < 0 || length >= static_cast<LRESULT>(kSendPageAddressBookPathChars)) return {};
  WCHAR text[kSendPageAddressBookPathChars] = {};
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text));
  return text;
}

std::u16string ComboText(HWND combo) {
  WCHAR text[kSendPageAddressBookPathChars] = {};
  GetWindowTextW(combo, text, static_cast<int>(kSendPageAddressBookPathChars));
  return text;
}

// The text is copied before the line is deleted, because the line is gone by the time it is
// inserted again. CB_INSERTSTRING keeps position 0 even in a sorted combo. CB_SETCURSEL also puts
// the text into the edit field and sends no CBN_SELCHANGE, so the handler is not entered again
// from here.
void MoveToTop(HWND combo, int line) {
  const std::u16string text = SendPageAddressBookLineText(combo, line);
  SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(line), 0);
  SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

void EnableAddAddress(const MsgInfo* info, const std::u16string& path) {
  EnableWindow(GetDlgItem(info->dialog, kSendAddAddress), !uiIsSpace(path.c_str()));
}

std::u16string WithoutColon(const std::u16string& path) { return !path.empty() && path[0] == u':' ? path.substr(1) : path; }

// Offers the stored paths and makes the top line the current one. With A, B, C stored and C
// current, A and B are added, C goes in at position 1, and the box reads A, C, B with A selected
// and written to item 0x707. A current path with a leading colon goes to the top instead and the
// item keeps it.
void SendPageAddressBookFill(MsgInfo* info) {
  HWND combo = SendPageAddressBookCombo(info);
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  const std::vector<std::u16string> stored = StoredPaths(info);
  const std::u16string current = uiFaxReadText(info, kItemAddressBook);
  for (const std::u16string& path : stored) {
    // The current path is left out here because it gets its own position below; adding it in both
    // places would show it twice.
    if (path != current) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
  }
  // A blank item takes over the newest stored path. With nothing stored either there is no file to
  // open, so the Add Address button is disabled.
  if (uiIsSpace(current.c_str())) {
    if (stored.empty()) {
      EnableWindow(GetDlgItem(info->dialog, kSendAddAddress), FALSE);
      return;
    }
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    uiFaxWriteText(info, kItemAddressBook, stored.front());
    return;
  }
  const bool first = current[0] == u':' || stored.empty() || current == stored.front();
  SendMessageW(combo, CB_INSERTSTRING, first ? 0 : 1, reinterpret_cast<LPARAM>(current.c_str()));
  if (!first) uiFaxWriteText(info, kItemAddressBook, stored.front());
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  // With ten stored paths and a current one that is not among them the box has eleven lines; index
  // 10 is the last of them and is dropped.
  if (SendMessageW(combo, CB_GETCOUNT, 0, 0) > kFaxRegListMax) SendMessageW(combo, CB_DELETESTRING, kFaxRegListMax, 0);
}

// A path of the allowed characters (empty allowed) becomes item 0x707; 1 refuses it.
int SendPageAddressBookTakeTyped(MsgInfo* info, UINT message, const UiControlTbl* row) {
  const std::u16string typed = ComboText(SendPageAddressBookCombo(info));
  UiTextMarks marks{};
  // The empty text skips the character check. When the text marks cannot be loaded the path counts
  // as invalid, since it could not be checked.
  const bool valid = typed.empty() || (uiLoadTextMarks(resource_get_hInstance(), &marks) &&
                                       uiEditCheckChars(resource_get_hInstance(), marks, &kPathRule, typed.c_str(),
                                                        UI_EDIT_TEXT, 0) == UI_EDIT_VALID);
  if (valid) uiFaxWriteText(info, kItemAddressBook, typed);
  // Done for a refused path too: the redisplay then writes the unchanged item back over the text
  // that was refused.
  uiFaxMarkChanged(info, FaxRefferChangeId, row);
  if (valid) return 0;
  // No message is shown in the leaving check itself. If the combo has the focus, moving it away
  // sends CBN_KILLFOCUS, and that pass through this function shows message 5041.
  if (message == UIMSG_OKCHECK) {
    SetFocus(GetDlgItem(info->dialog, kSendEntrySettings));
  } else {
    uiFaxMessage(info, kMsgBadPath, MB_OK | MB_ICONWARNING);
    SetFocus(SendPageAddressBookCombo(info));
  }
  return 1;
}

// The new stored list: the current path when it is not yet a line, then the lines, at most ten.
// A list that cannot be written is reported.
void StoreList(MsgInfo* info) {
  HWND combo = SendPageAddressBookCombo(info);
  std::vector<std::u16string> paths;
  const std::u16string current = uiFaxReadText(info, kItemAddressBook);
  const auto lines = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  bool listed = false;
  // The comparison is exact, so a path that differs in case from its line is stored as a new one.
  for (int i = 0; i < lines; ++i) listed = listed || SendPageAddressBookLineText(combo, i) == current;
  if (!uiIsSpace(current.c_str()) && !listed) paths.push_back(current);
  // A new path in front of ten lines leaves room for nine of them, so the oldest falls off.
  for (int i = 0; i < lines && paths.size() < kFaxRegListMax; ++i) paths.push_back(SendPageAddressBookLineText(combo, i));
  std::vector<LPCWSTR> texts;
  // The pointers refer to the strings inside paths, which must not grow or change from here until
  // the write is done.
  for (const std::u16string& path : paths) texts.push_back(path.c_str());
  const std::u16string key = ListKey(info);
  if (key.empty() || !uiFax_RegWriteString(key.c_str(), kStem, texts.data(), static_cast<int>(texts.size()))) {
    uiFaxMessage(info, kMsgRecentListNotSaved, MB_OK | MB_ICONWARNING);
  }
}

}  // namespace

int uiAddressFileEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void*) {
  if (info == nullptr) return 0;
  HWND combo = SendPageAddressBookCombo(info);
  // Messages other than WM_COMMAND get 0, which is none of the CBN codes tested below.
  const UINT command = message == WM_COMMAND ? HIWORD(wParam) : 0;
  if (message == WM_INITDIALOG) {
    SendPageAddressBookFill(info);
  } else if (command == CBN_SELCHANGE) {
    // The edit field does not show the new choice yet when CBN_SELCHANGE arrives, so the line is
    // taken by index. Item 0x707 follows later, when the combo loses the focus or the page is
    // checked.
    const auto line = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    if (line >= 0) MoveToTop(combo, line);
    EnableWindow(GetDlgItem(info->dialog, kSendAddAddress), TRUE);
  } else if (command == CBN_EDITCHANGE) {
    const std::u16string typed = ComboText(combo);
    WCHAR cut[kSendPageAddressBookPathChars] = {};
    // Text beyond the limit is replaced by its cut form while the user types; the button state is
    // then taken from what the combo really holds.
    if (!uiStringMaxCheck(typed.c_str(), kPathBytes, cut, static_cast<int>(kSendPageAddressBookPathChars))) SetWindowTextW(combo, cut);
    EnableAddAddress(info, ComboText(combo));
  } else if (command == CBN_KILLFOCUS || message == UIMSG_OKCHECK) {
    return SendPageAddressBookTakeTyped(info, message, row);
  } else if (message == UIMSG_REDISPLAY) {
    const std::u16string current = uiFaxReadText(info, kItemAddressBook);
    SetWindowTextW(combo, current.c_str());
    const auto lines = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < lines; ++i) {
      // A path that browsing wrote to the item may differ in case from its line, so case is
      // ignored here. A path without a line stays in the edit field and becomes one when StoreList
      // runs.
      if (lstrcmpiW(SendPageAddressBookLineText(combo, i).c_str(), current.c_str()) == 0) {
        MoveToTop(combo, i);
        break;
      }
    }
  } else if (uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_APPLY)) {
    StoreList(info);
  }
  return 0;
}

int uiAddressFileReffer(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  if (info == nullptr || message != WM_COMMAND) return 0;
  const std::u16string remembered = uiFaxReadText(info, kItemAddressBook);
  // The file dialog behind the button starts from the item, so the leading colon is taken off for
  // it; remembered keeps the original for the way back.
  if (!remembered.empty() && remembered[0] == u':') uiFaxWriteText(info, kItemAddressBook, WithoutColon(remembered));
  // Cleared first, so that a 1 left by an earlier control cannot pass for a chosen file.
  uiMsgInf_SetCtrRet(info, 0);
  const int result = uiButton(info, message, wParam, lParam, row, param);
  LONG chosen = 0;
  if (uiMsgInf_GetCtrRet(info, &chosen) && chosen == 1) {
    uiFaxMarkChanged(info, FaxRefferChangeId, row);
    EnableAddAddress(info, uiFaxReadText(info, kItemAddressBook));
  } else {
    // Without a choice the item gets its old text again, colon included.
    uiFaxWriteText(info, kItemAddressBook, remembered);
  }
  return result;
}

int uiAddAddressButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  if (info == nullptr || message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return 0;
  UiFaxAdrInfo* list = uiFaxAdr_GetAFaxInfo(info->dialog);
  if (list == nullptr) return 0;
  // The path comes from the item and not from the combo: a click on the button takes the focus
  // from the combo, and CBN_KILLFOCUS has by then stored a valid typed path.
  const std::u16string path = WithoutColon(uiFaxReadText(info, kItemAddressBook));
  // Accepted, cancelled or reported: the box shows the list the bridge left. Any other outcome
  // leaves no list the page can vouch for, so list and box are emptied.
  const BOOL taken = local_uiOpenFaxRecipDialog(info->dialog, path.c_str());
  if (taken) {
    uiAdrListBoxInit(info, kSendList, list);
  } else {
    uiAdrListBoxAllDelete(info, kSendList, list);
  }
  uiRefreshListState(info);
  return taken;
}
