/*
 * Lets the user pick fax recipients out of a phone-book file, by tab or by keyword search.
 * uiOpenAddressFileDialog opens the dialog through the button tables near the end;
 * uiDlgAddressFile draws the combo boxes and follows the tabs itself, then hands other messages to
 * the framework and its row handlers. At WM_INITDIALOG uiQvtFunc loads the book and hangs it on
 * the dialog's UiData, where the other functions find it until WM_DESTROY frees it. A phone-book
 * line carries its entry index as item data, while a recipient line matches info->recipients by
 * position, so that list box and that vector have to change together.
 */
#include "fax/qvt_search_dialog.h"

#include "core/util/resource_service.h"
#include "core/zolt/fax_code.h"
#include "fax/fax_page_items.h"
#include "fax/qvt_address_list.h"
#include "fax/recipients/fax_recipient_rules.h"
#include "fax/send_page/recipient_list_box.h"
#include "framework/ui_fax_address.h"
#include "framework/button_child.h"
#include "framework/edit_info.h"
#include "framework/list_line.h"
#include "framework/list_param.h"
#include "framework/msg_info.h"
#include "framework/page_proc.h"
#include "framework/typed_text.h"
#include "framework/ui_accessors.h"
#include "framework/ui_item_read.h"
#include "framework/ui_message.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/images.h"
#include "platform/user/user_messages.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr LONG kQvtSearchDialogDialogNo = 34;
constexpr DWORD kQvtSearchDialogTemplate = 4500;
constexpr DWORD kDuplicateTemplate = 4700;

// Controls.
constexpr int kSearch = 4501, kField = 4502, kKeyword = 4503, kCondition = 4504, kQvtSearchDialogDelete = 4505, kAdd = 4506;
constexpr int kEntryText = 4507, kTabs = 4509, kBook = 4510, kRecipients = 4511, kRecipientText = 4512;
constexpr int kQvtSearchDialogDefaults = 1090, kQvtSearchDialogCancel = 1091;
constexpr int kDuplicateText = 4705, kDuplicateIcon = 4706;

constexpr DDMID kAddressBookItem = 0x707;
constexpr size_t kDialogLimit = 50;
constexpr LONG kQvtSearchDialogCaption = 265;
constexpr LONG kLimitMessage = 5001, kDuplicateMessage = 5010, kCodesTooLongMessage = 5016, kKeywordMessage = 5041;
// Counted in ANSI bytes, not characters: 80 single-byte characters or 40 double-byte ones.
constexpr int kKeywordBytes = 80;
constexpr int kKeywordLines = 10;
constexpr int kStartTab = 2;  // the first reading row

// The position of a string is the line number in the combo, and uiSearchAddress passes that number
// on as the search field. The order must therefore follow kQvtFieldReading, kQvtFieldName,
// kQvtFieldCompany and kQvtFieldExtra.
constexpr UINT SrchKind[] = {4515, 4516, 4517, 4518};  // search fields 0-3
// As with the fields, the line number is what uiSearchKeyword receives as its condition: 0 for the
// first string, 1 for the second.
constexpr UINT SrchConditions[] = {4519, 4520};      // begins with, contains
// Labels of the first 13 tabs; the other five of kQvtTabCount take theirs from the loaded file. A
// string added here without raising kQvtTabCount would push out a favourite tab.
constexpr UINT kTabStrings[] = {5080, 5081, 5082, 5083, 5084, 5085, 5086, 5087, 5088, 5089, 5090, 5091, 5092};
constexpr char kKeywordKey[] = "Software\\Talvo Brennic\\QV Printer Driver Data\\Telvane\\SearchWords";
// Three stops for the four tab-separated columns uiMakeDispListString builds. The list box
// measures them in dialog units, not pixels.
constexpr int kListTabStops[] = {75, 155, 244};

// Duplicate answers.
constexpr INT_PTR kAddThis = 0, kAddAll = 1, kSkipThis = 2, kQvtSearchStop = 3;

// The keyword's character rules: text, empty allowed.
constexpr UINT kKeywordAllowed1[] = {9235, 9220, 9234, 9221, 0};
constexpr UINT kKeywordAllowed2[] = {9222, 0};
constexpr UiEditStr kKeywordRule = {kKeywordAllowed1, kKeywordAllowed2, nullptr, nullptr, kKeywordMessage, 0};

// Null before the book is loaded, after a failed load and after FreeRecord, so callers have to
// test the result.
QvtAddressListInfo* RecordOf(HWND dialog) {
  UiData* data = uiGetUiData(dialog);
  return data == nullptr ? nullptr : static_cast<QvtAddressListInfo*>(data->qvtAddressList);
}

// The record is held as an untyped pointer, so the cast back to its real type is what makes delete
// run the right destructor. Clearing the pointer makes a second call harmless.
void FreeRecord(HWND dialog) {
  UiData* data = uiGetUiData(dialog);
  if (data == nullptr) return;
  delete static_cast<QvtAddressListInfo*>(data->qvtAddressList);
  data->qvtAddressList = nullptr;
}

// Points at the live recipient list of the dialog's current settings, not at a copy made here:
// what uiAddAddress, DeleteRecipients and uiSetDefaultDlgAll change takes effect there at once.
UiFaxAdrInfo* QvtSearchDialogFaxInfoOf(HWND dialog) {
  UiLParamTbl* table = uiTabGetUiLParamTblPtr(dialog);
  return table == nullptr ? nullptr : static_cast<UiFaxAdrInfo*>(table->current.faxAddress);
}

std::u16string Load(UINT id) {
  WCHAR text[256] = {};
  const INT chars = resource_LoadString(id, text, 256);
  return std::u16string(text, chars > 0 ? static_cast<size_t>(chars) : 0);
}

std::u16string QvtSearchDialogWide(std::string_view ansi) {
  if (ansi.empty()) return {};
  const int length = static_cast<int>(ansi.size());
  // The first call measures, the second converts. The length is given explicitly, so the count
  // holds no terminator and the view need not be null-terminated; a failed measurement yields an
  // empty string.
  const int chars = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, nullptr, 0);
  std::u16string out(chars > 0 ? static_cast<size_t>(chars) : 0, u'\0');
  if (chars > 0) MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, out.data(), chars);
  return out;
}

std::string QvtSearchDialogAnsi(const std::u16string& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  // Same two-step conversion as in the other direction. Characters the ANSI code page lacks come
  // out as its default character, because no replacement is passed.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), length, nullptr, 0, nullptr, nullptr);
  std::string out(bytes > 0 ? static_cast<size_t>(bytes) : 0, '\0');
  if (bytes > 0) WideCharToMultiByte(CP_ACP, 0, text.c_str(), length, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::u16string QvtSearchDialogControlText(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  const int length = GetWindowTextLengthW(control);
  // One unit more than the text length, because GetWindowTextW writes a terminator and cuts the
  // text to make room for it. The extra unit is dropped again below.
  std::u16string text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(std::max(length, 0)));
  return text;
}

// A caller with a finished text passes it and the number is ignored in favour of UI_MSG_NO_STRING;
// without a text the message is looked up by messageId. The result is the button pressed, which
// callers using MB_OKCANCEL compare with IDOK.
int QvtSearchDialogWarn(HWND dialog, LONG messageId, LPCWSTR text = nullptr, UINT style = MB_ICONWARNING | MB_OK) {
  return uiMsgWindow(dialog, kQvtSearchDialogCaption, nullptr, style, text == nullptr ? messageId : UI_MSG_NO_STRING, text);
}

// The most recipients the dialog's list may hold: 50, and never more than the device takes.
size_t RecipientLimit(HWND dialog) {
  UiData* data = uiGetUiData(dialog);
  return std::min<size_t>(kDialogLimit, uiFaxMaxDestinations(data == nullptr ? nullptr : data->ddd));
}

bool SimpleController(HWND dialog) { return uiFaxIsSimpleController(dialog) != FALSE; }

// ---- phone-book list -----------------------------------------------------------------------------

std::vector<int> SelectedLines(HWND list) {
  // LB_GETSELCOUNT answers LB_ERR (-1) for a single-selection list box, which would look like no
  // selection here. Both lists of the dialog therefore have to be multiple-selection boxes.
  const LRESULT count = SendMessageW(list, LB_GETSELCOUNT, 0, 0);
  std::vector<int> lines(count > 0 ? static_cast<size_t>(count) : 0);
  if (!lines.empty()) SendMessageW(list, LB_GETSELITEMS, lines.size(), reinterpret_cast<LPARAM>(lines.data()));
  return lines;
}

// The line number is no index into the entries, since a tab shows a sorted subset; the item data
// set by uiSetQvtListBox gives the entry. LB_ERR and an index past the end give null. The pointer
// refers into the record and lasts no longer than it does.
const QvtEntry* EntryOfLine(HWND dialog, int line) {
  const QvtAddressListInfo* record = RecordOf(dialog);
  const LRESULT index = SendDlgItemMessageW(dialog, kBook, LB_GETITEMDATA, static_cast<WPARAM>(line), 0);
  if (record == nullptr || index < 0 || static_cast<size_t>(index) >= record->entries.size()) return nullptr;
  return &record->entries[static_cast<size_t>(index)];
}

// The settings text of an individual, parts each followed by a space; empty for a group.
std::u16string uiMakeQvtComModeString(HWND dialog, const QvtEntry& entry) {
  std::u16string text;
  if (!entry.group) {
    const auto& p = entry.person;
    // Modes 0 and 1 have fixed strings. For any other value the wording depends on the controller:
    // 5198 with the simple one, 5066 otherwise.
    const UINT mode = p.commMode == 0 ? 5065 : p.commMode == 1 ? 5067 : SimpleController(dialog) ? 5198 : 5066;
    text += Load(mode) + u' ';
    if (p.commSetting == 1) {
      LPWSTR box = nullptr;
      // The box number is stored as text and goes through atoi, so an empty or non-numeric text is
      // shown as 0.
      if (uiMakeMsg(nullptr, &box, 0, 5068, static_cast<INT>(std::atoi(p.texts[kvt::phone::kTextBoxNumber].c_str())))) {
        text += std::u16string(box) + u' ';
      }
      // The message buffer belongs to the caller and is released whether or not uiMakeMsg reported
      // success.
      if (box != nullptr) GlobalFree(box);
    } else if (p.commSetting == 2) {
      text += Load(5069) + u' ';
    }
    if (!p.ext[kvt::phone::kExtFCode].empty()) text += Load(5070) + u' ';
    if (!p.ext[kvt::phone::kExtFCodePassword].empty()) text += Load(5071) + u' ';
    text += Load(p.lineKind == 0 ? 5074 : p.lineKind == 1 ? 5073 : 5072) + u' ';
  }
  return text;
}

// The settings text of the one selected phone-book line, else a space.
void uiUpdateQvtComModeString(HWND dialog) {
  // With several lines selected there is no single entry to describe, so the text is blanked just
  // as for none.
  const std::vector<int> lines = SelectedLines(GetDlgItem(dialog, kBook));
  const QvtEntry* entry = lines.size() == 1 ? EntryOfLine(dialog, lines[0]) : nullptr;
  const std::u16string text = entry == nullptr ? u"" : uiMakeQvtComModeString(dialog, *entry);
  SetDlgItemTextW(dialog, kEntryText, text.empty() ? u" " : text.c_str());
}

// The phone-book list box shows the entries, each line's item data its entry.
void uiSetQvtListBox(HWND dialog, const QvtAddressListInfo& record, const std::vector<size_t>& entries) {
  HWND list = GetDlgItem(dialog, kBook);
  for (size_t index : entries) {
    const std::u16string line = QvtSearchDialogWide(uiMakeDispListString(record.entries[index]));
    const LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // A negative result means the list box could not take the line; setting item data with it
    // would address no valid line.
    if (at >= 0) SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(index));
  }
}

void uiDispQvtList(HWND dialog, int tab) {
  const QvtAddressListInfo* record = RecordOf(dialog);
  HWND list = GetDlgItem(dialog, kBook);
  SetDlgItemTextW(dialog, kEntryText, u" ");
  // Emptying the list drops its selection, so Add stays disabled until uiQvtList sees a new one.
  EnableWindow(GetDlgItem(dialog, kAdd), FALSE);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  if (record != nullptr) uiSetQvtListBox(dialog, *record, uiQvtGetDispList(*record, tab));
  InvalidateRect(list, nullptr, TRUE);
}

// Shows the entries of the selected tab.
void uiChangeTabIndex(HWND dialog) {
  // The tab control answers with a position and QvtTabInfo turns it into the tab value
  // uiQvtGetDispList expects. With no tab selected the answer is -1 and the list is left as it is.
  const LRESULT tab = SendDlgItemMessageW(dialog, kTabs, TCM_GETCURSEL, 0, 0);
  if (tab >= 0 && tab < kQvtTabCount) uiDispQvtList(dialog, QvtTabInfo[tab]);
}

// TCM_SETCURSEL sends no TCN_SELCHANGE, so a tab chosen by the program has to be listed
// explicitly.
void SelectTab(HWND dialog, int index) {
  SendDlgItemMessageW(dialog, kTabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  uiChangeTabIndex(dialog);
}

// ---- recipient list --------------------------------------------------------------------------------

std::u16string RecipientLine(const FaxAddressData& r) {
  return std::u16string(r.number) + u' ' + std::u16string(r.name) + u' ' + std::u16string(r.company);
}

// The settings line of the one selected recipient (separator one space), and Delete enabled with a
// recipient selected.
void uiSetDelButtonAttrib(HWND dialog) {
  HWND list = GetDlgItem(dialog, kRecipients);
  const std::vector<int> lines = SelectedLines(list);
  const UiFaxAdrInfo* info = QvtSearchDialogFaxInfoOf(dialog);
  std::u16string text;
  if (info != nullptr && lines.size() == 1 && static_cast<size_t>(lines[0]) < info->recipients.size()) {
    const FaxAddressData& r = info->recipients[static_cast<size_t>(lines[0])];
    // A recipient whose numberKind is 1 gets no settings text; the field then shows the single
    // space used for an empty one.
    if (r.numberKind != 1) text = uiMakeAdrComModeString(r, u" ", SimpleController(dialog) ? 1 : 0);
  }
  SetDlgItemTextW(dialog, kRecipientText, text.empty() ? u" " : text.c_str());
  EnableWindow(GetDlgItem(dialog, kQvtSearchDialogDelete), lines.empty() ? FALSE : TRUE);
}

void uiInitAddressList(HWND dialog) {
  HWND list = GetDlgItem(dialog, kRecipients);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  if (const UiFaxAdrInfo* info = QvtSearchDialogFaxInfoOf(dialog)) {
    // Lines are added in vector order because uiSetDelButtonAttrib and DeleteRecipients take line
    // n for recipient n. A list box that sorts its lines would break that match.
    for (const FaxAddressData& r : info->recipients) {
      const std::u16string line = RecipientLine(r);
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
  }
  uiSetDelButtonAttrib(dialog);
}

// A message of the entry's number, name and company.
std::u16string EntryMessage(UINT id, const QvtEntry& entry) {
  const auto& p = entry.person;
  const std::u16string number = QvtSearchDialogWide(p.texts[kvt::phone::kTextFax]), name = QvtSearchDialogWide(p.texts[kvt::phone::kTextName]),
                       company = QvtSearchDialogWide(p.texts[kvt::phone::kTextCompany]);
  LPWSTR text = nullptr;
  std::u16string out;
  if (uiMakeMsg(nullptr, &text, 0, id, number.c_str(), name.c_str(), company.c_str())) out = text;
  if (text != nullptr) GlobalFree(text);
  return out;
}

// kSkipped lets the adding go on with the next individual. kStop ends the whole run when it comes
// from a directly selected individual, but just the current group when it comes from a member.
// kLimit ends the run in both cases.
enum class AddOutcome { kAdded, kSkipped, kStop, kLimit };

// One individual into the list and the box; *answer is the duplicate answer kept across the adding.
AddOutcome uiAddQvtToAdrList(HWND dialog, const QvtEntry& entry, INT_PTR* answer) {
  UiFaxAdrInfo* info = QvtSearchDialogFaxInfoOf(dialog);
  KVTDEVMODE* devmode = nullptr;
  PrinterData* printerData = nullptr;
  // Without the recipient list or the printer data nothing can be added, so the run stops here
  // without a message.
  if (info == nullptr || !uiGetDdmPrtDataByHDlg(dialog, &devmode, &printerData)) return AddOutcome::kStop;
  const LONG g4 = uiIsG4Kit(dialog);
  FaxAddressData made{};
  LONG messageId = 0;
  if (!uiChangeQVTtoAdressData(entry, g4, &made, &messageId)) {
    // Message 5017 is about this one entry and is filled with its number, name and company; other
    // numbers are shown as plain strings. OK leaves the entry out and carries on, Cancel stops.
    const std::u16string text = messageId == 5017 ? EntryMessage(5017, entry) : Load(static_cast<UINT>(messageId));
    return QvtSearchDialogWarn(dialog, 0, text.c_str(), MB_ICONWARNING | MB_OKCANCEL) == IDOK ? AddOutcome::kSkipped
                                                                                : AddOutcome::kStop;
  }
  LineKitInfo kit{};
  uiMakeLineKitInfo(dialog, &kit);
  int codeBytes = 0;
  // Called without an output buffer, just for codeBytes: a value of -1 tells the admission check
  // below that the codes do not fit.
  GetFANUString(kFaxFormFanu, &made, &kit, 0, TRUE, FALSE, nullptr, &codeBytes);
  // The fax-number limit of the simple controller is the send page's to enforce when it is left.
  const FaxAdmissionFacts facts{static_cast<WORD>(RecipientLimit(dialog)), FALSE, TRUE, codeBytes != -1};
  // The new recipient is judged against the list as it stands now, so individuals added earlier in
  // the same run count as duplicates and towards the limit.
  const int admission = uiCheckAdrInfo(info->recipients, made, facts);
  if (admission == kFaxCodesTooLong) {
    const std::u16string text = EntryMessage(kCodesTooLongMessage, entry);
    return QvtSearchDialogWarn(dialog, 0, text.c_str(), MB_ICONWARNING | MB_OKCANCEL) == IDOK ? AddOutcome::kSkipped
                                                                                : AddOutcome::kStop;
  }
  if (admission == kFaxListFull) {
    QvtSearchDialogWarn(dialog, kLimitMessage);
    return AddOutcome::kLimit;
  }
  // Once the answer is kAddAll, later duplicates pass without a question. After kAddThis or
  // kSkipThis the next duplicate asks again, because those answers hold for one recipient.
  if (admission == kFaxSameRecipient && *answer != kAddAll) {
    const std::u16string text = EntryMessage(kDuplicateMessage, entry);
    *answer = DialogBoxParamW(resource_get_hInstance(), MAKEINTRESOURCEW(kDuplicateTemplate), dialog, uiQvtMessageBox,
                              reinterpret_cast<LPARAM>(text.c_str()));
    if (*answer == kSkipThis) return AddOutcome::kSkipped;
    // Catches the stop answer and also the -1 of a dialog that could not be created, so a
    // duplicate is not added without an answer.
    if (*answer != kAddThis && *answer != kAddAll) return AddOutcome::kStop;
  }
  // The vector and the list box both grow at the end, which keeps line n standing for recipient n.
  info->recipients.push_back(made);
  const std::u16string line = RecipientLine(made);
  SendDlgItemMessageW(dialog, kRecipients, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  return AddOutcome::kAdded;
}

// The selected phone-book lines into the recipient list.
void uiAddAddress(HWND dialog) {
  const QvtAddressListInfo* record = RecordOf(dialog);
  const UiFaxAdrInfo* info = QvtSearchDialogFaxInfoOf(dialog);
  if (record == nullptr || info == nullptr) return;
  const std::vector<int> lines = SelectedLines(GetDlgItem(dialog, kBook));
  std::vector<std::pair<const QvtEntry*, std::vector<size_t>>> chosen;
  size_t adding = 0;
  for (int line : lines) {
    const QvtEntry* entry = EntryOfLine(dialog, line);
    if (entry == nullptr) continue;
    std::vector<size_t> members;
    // Groups are expanded before anything is added, so that the limit can be checked for the whole
    // selection at once.
    if (entry->group) members = uiQvtGroupMembers(*record, *entry);
    adding += entry->group ? members.size() : 1;
    chosen.emplace_back(entry, std::move(members));
  }
  const size_t limit = RecipientLimit(dialog);
  // Both the selected lines and the individuals they stand for must fit, or nothing is added. With
  // a limit of 50 and 48 recipients present, one group of three members passes the first test (1 +
  // 48 = 49) but fails the second (3 + 48 = 51).
  if (lines.size() + info->recipients.size() > limit || adding + info->recipients.size() > limit) {
    QvtSearchDialogWarn(dialog, kLimitMessage);
    return;
  }
  // Shared by the whole run, so an answer of kAddAll given in one group also covers the lines
  // after it.
  INT_PTR answer = kAddThis;
  for (const auto& [entry, members] : chosen) {
    if (!entry->group) {
      const AddOutcome outcome = uiAddQvtToAdrList(dialog, *entry, &answer);
      // For an individual selected directly, stopping ends all remaining lines; a stop inside a
      // group is handled differently below.
      if (outcome == AddOutcome::kStop || outcome == AddOutcome::kLimit) break;
      continue;
    }
    AddOutcome outcome = AddOutcome::kAdded;
    for (size_t member : members) {
      outcome = uiAddQvtToAdrList(dialog, record->entries[member], &answer);
      if (outcome != AddOutcome::kAdded && outcome != AddOutcome::kSkipped) break;
      if (answer == kQvtSearchStop) break;
    }
    if (outcome == AddOutcome::kLimit) break;
    if (answer == kQvtSearchStop) answer = kAddThis;  // that group ends; the next line asks again
  }
  uiSetDelButtonAttrib(dialog);
}

void DeleteRecipients(HWND dialog) {
  UiFaxAdrInfo* info = QvtSearchDialogFaxInfoOf(dialog);
  HWND list = GetDlgItem(dialog, kRecipients);
  if (info == nullptr) return;
  std::vector<int> lines = SelectedLines(list);
  std::sort(lines.rbegin(), lines.rend());
  for (int line : lines) {
    if (static_cast<size_t>(line) >= info->recipients.size()) continue;
    info->recipients.erase(info->recipients.begin() + line);
    SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
  }
  // Comes before the call below, which disables Delete: the focus is then on the phone book and
  // not on a button that no longer takes keys.
  if (info->recipients.empty()) SetFocus(GetDlgItem(dialog, kBook));
  uiSetDelButtonAttrib(dialog);
}

// ---- keyword and search ----------------------------------------------------------------------------

void uiInitSearchKeyword(HWND dialog) {
  HWND combo = GetDlgItem(dialog, kKeyword);
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKeywordKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    // Values are read from SEARCH_KEYWORD01 up to SEARCH_KEYWORD10. The first that is absent, not
    // a string or too long for the buffer ends the loop, so the values after a gap are not listed.
    for (int n = 1; n <= kKeywordLines; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "SEARCH_KEYWORD%02d", n);
      WCHAR value[41] = {};
      // One WCHAR is held back from the size: at most 80 of the 82 bytes are filled, and the last,
      // zeroed unit terminates a value stored without its own terminator.
      DWORD type = 0, bytes = sizeof value - sizeof(WCHAR);
      const std::u16string wideName = QvtSearchDialogWide(name);
      if (RegQueryValueExW(key, wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes) !=
              ERROR_SUCCESS ||
          type != REG_SZ) {
        break;
      }
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(value));
    }
    RegCloseKey(key);
  }
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  // The combo counts this limit in characters. Double-byte text could still reach 160 bytes, which
  // is why uiQvtSearchKeyword also measures the ANSI length.
  SendMessageW(combo, CB_LIMITTEXT, kKeywordBytes, 0);
}

// A combo of the strings, the first selected.
void uiInitQvtCombBox(HWND dialog, int id, const UINT* strings, size_t count) {
  HWND combo = GetDlgItem(dialog, id);
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < count; ++i) {
    const std::u16string text = Load(strings[i]);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

void uiInitSearchKind(HWND dialog) { uiInitQvtCombBox(dialog, kField, SrchKind, std::size(SrchKind)); }

void uiInitSearchConditions(HWND dialog) {
  uiInitQvtCombBox(dialog, kCondition, SrchConditions, std::size(SrchConditions));
}

void uiChangeSearchButtonEnable(HWND dialog, bool enable) { EnableWindow(GetDlgItem(dialog, kSearch), enable ? TRUE : FALSE); }

// A keyword searched for comes first in the keyword list, selected: a line of the same text moves
// there, else it is added (the tenth line making room). A chosen line is where it is.
void uiUpdateSearchKeywordList(HWND dialog, const std::u16string& keyword) {
  HWND combo = GetDlgItem(dialog, kKeyword);
  // A current selection means the text came from the list, and uiQvtSearchKeyword has already
  // moved that line to the top.
  if (SendMessageW(combo, CB_GETCURSEL, 0, 0) >= 0) return;
  const LRESULT found = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(keyword.c_str()));
  if (found >= 0) SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(found), 0);
  else if (SendMessageW(combo, CB_GETCOUNT, 0, 0) >= kKeywordLines) SendMessageW(combo, CB_DELETESTRING, kKeywordLines - 1, 0);
  SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(keyword.c_str()));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

void uiSearchAddress(HWND dialog) {
  QvtAddressListInfo* record = RecordOf(dialog);
  if (record == nullptr) return;
  // Read before the keyword list is rearranged, since that changes the selection and with it the
  // text of the combo.
  const std::u16string keyword = QvtSearchDialogControlText(dialog, kKeyword);
  uiUpdateSearchKeywordList(dialog, keyword);
  const auto field = static_cast<int>(SendDlgItemMessageW(dialog, kField, CB_GETCURSEL, 0, 0));
  const auto condition = static_cast<int>(SendDlgItemMessageW(dialog, kCondition, CB_GETCURSEL, 0, 0));
  // The result must be stored before SelectTab, which lists it straight away. A combo with no
  // selection answers CB_ERR (-1), which becomes the first field or condition.
  uiSearchKeyword(record, QvtSearchDialogAnsi(keyword), std::max(field, 0), std::max(condition, 0));
  SelectTab(dialog, 1);  // the search results
}

// The 18 tabs (the last five named by the file's favourite names), the list's tab stops, and the
// first reading row listed.
void uiInitQvtAddressList(HWND dialog, const QvtAddressListInfo& record) {
  HWND tabs = GetDlgItem(dialog, kTabs);
  for (int i = 0; i < kQvtTabCount; ++i) {
    std::u16string label;
    if (i < static_cast<int>(std::size(kTabStrings))) {
      label = Load(kTabStrings[i]);
    } else {
      // Tabs 13 to 17 take names 0 to 4. A name may fill its field without a terminator, so
      // strnlen bounds it by kOkonomiNameBytes.
      const char* name = record.index->okonomi.names[i - std::size(kTabStrings)];
      label = QvtSearchDialogWide(std::string_view(name, strnlen(name, kvt::phone::kOkonomiNameBytes)));
    }
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = label.data();
    SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  SendDlgItemMessageW(dialog, kBook, LB_SETTABSTOPS, std::size(kListTabStops), reinterpret_cast<LPARAM>(kListTabStops));
  SelectTab(dialog, kStartTab);
}

// ---- row handlers ----------------------------------------------------------------------------------

int uiQvtFunc(MsgInfo* info, UINT message, WPARAM, LPARAM, const UiControlTbl*, const void*) {
  if (message != WM_INITDIALOG) return 0;
  HWND dialog = info->dialog;
  UiData* data = uiGetUiData(dialog);
  if (data == nullptr) return 0;
  // Cleared first so that a load that fails leaves null behind, which RecordOf and FreeRecord can
  // both deal with.
  data->qvtAddressList = nullptr;
  std::u16string path;
  uiFaxReadTextItem(dialog, kAddressBookItem, &path);
  // A single leading colon in the stored item is not part of the file name and is dropped.
  if (!path.empty() && path[0] == u':') path.erase(0, 1);
  auto* record = new QvtAddressListInfo;
  const QvtLoad loaded = path.empty() ? QvtLoad::kUnreadable : uiCreateQVTData(path.c_str(), record);
  if (loaded != QvtLoad::kOk) {
    delete record;
    QvtSearchDialogWarn(dialog, loaded == QvtLoad::kUnreadable ? kQvtUnreadableMessage : kQvtMalformedMessage);
    // Posted, not sent, so that Cancel is handled after WM_INITDIALOG has finished. BN_CLICKED is
    // 0, which makes the wParam simply 1091, the same as a click on the button.
    PostMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(BN_CLICKED) << 16 | kQvtSearchDialogCancel,
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, kQvtSearchDialogCancel)));
    return 0;
  }
  // From here the dialog owns the record. This has to precede uiInitQvtAddressList, whose listing
  // fetches the record again through RecordOf.
  data->qvtAddressList = record;

  uiInitSearchKind(dialog);
  uiInitSearchKeyword(dialog);
  uiChangeSearchButtonEnable(dialog, false);
  uiInitSearchConditions(dialog);

  uiInitQvtAddressList(dialog, *record);
  uiUpdateQvtComModeString(dialog);
  uiInitAddressList(dialog);
  return 0;
}

// Keeps the keyword usable: a chosen line moves to the top, typed text is held to its byte limit,
// and the characters are checked when the focus leaves or OK is tested. A return of 1 reports a
// refused keyword, 0 lets things go on.
int uiQvtSearchKeyword(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  HWND dialog = info->dialog;
  HWND combo = GetDlgItem(dialog, kKeyword);
  const WORD code = message == WM_COMMAND ? HIWORD(wParam) : 0;
  if (message == WM_COMMAND && code == CBN_SELCHANGE) {
    const LRESULT line = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (line > 0) {
      std::u16string text(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(line), 0)) + 1,
                          u'\0');
      SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text.data()));
      SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(line), 0);
      SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      SendMessageW(combo, CB_SETCURSEL, 0, 0);
    }
    uiChangeSearchButtonEnable(dialog, line >= 0);
  } else if (message == WM_COMMAND && code == CBN_EDITCHANGE) {
    std::u16string text = QvtSearchDialogControlText(dialog, kKeyword);
    const std::string ansi = QvtSearchDialogAnsi(text);
    if (static_cast<int>(ansi.size()) >= kKeywordBytes) {
      // Cut at a character start so that no half character is left.
      std::string cut;
      for (size_t i = 0; i < ansi.size();) {
        const size_t length = IsDBCSLeadByte(static_cast<BYTE>(ansi[i])) ? 2 : 1;
        // With 79 single-byte characters followed by a double-byte one, the text has 81 bytes; 79
        // + 2 exceeds 80, so the loop stops and 79 bytes remain.
        if (cut.size() + length > kKeywordBytes) break;
        cut.append(ansi, i, length);
        i += length;
      }
      text = QvtSearchDialogWide(cut);
      SetWindowTextW(combo, text.c_str());
    }
    uiChangeSearchButtonEnable(dialog, !text.empty());
  } else if ((message == WM_COMMAND && code == CBN_KILLFOCUS && !uiFocusLeavesDialog(dialog)) || message == UIMSG_OKCHECK) {
    UiTextMarks marks{};
    const std::u16string text = QvtSearchDialogControlText(dialog, kKeyword);
    const bool valid = uiLoadTextMarks(resource_get_hInstance(), &marks) &&
                       uiEditCheckChars(resource_get_hInstance(), marks, &kKeywordRule, text.c_str(),
                                        UI_EDIT_TEXT | UI_EDIT_EMPTY_ALLOWED, 0) == UI_EDIT_VALID;
    if (valid) return 0;
    if (message == UIMSG_OKCHECK) {
      // No message in the OK check itself. If the combo holds the focus, moving it away makes the
      // combo send CBN_KILLFOCUS, whose case below shows the warning.
      SetFocus(GetDlgItem(dialog, kBook));
    } else {
      QvtSearchDialogWarn(dialog, kKeywordMessage);
      SetFocus(combo);
    }
    return 1;
  }
  return 0;
}

int uiQvtSearch(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) uiSearchAddress(info->dialog);
  return 0;
}

int uiQvtList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  if (message != WM_COMMAND) return 0;
  if (HIWORD(wParam) == LBN_SELCHANGE) {
    EnableWindow(GetDlgItem(info->dialog, kAdd), TRUE);
    uiUpdateQvtComModeString(info->dialog);
  } else if (HIWORD(wParam) == LBN_DBLCLK) {
    // A double-click adds the whole selection, by the same path as the Add button.
    uiAddAddress(info->dialog);
  }
  return 0;
}

int uiAdrList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl*, const void*) {
  if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) uiSetDelButtonAttrib(info->dialog);
  if (message == WM_DRAWITEM) {
    LcbxLine line{};
    line.index = UI_LBCB_LISTBOX;
    uiLbCbReadAndDrawLine(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), line);
  }
  return 0;
}

int uiAddToAdrList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) uiAddAddress(info->dialog);
  return 0;
}

int uiDeleteToAdrList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) DeleteRecipients(info->dialog);
  return 0;
}

// Everything as the dialog opened: the third tab, no line selected, no recipient, the first search
// field and condition, no keyword.
void uiSetDefaultDlgAll(HWND dialog) {
  // Selecting the tab also refills the phone-book list and disables Add. The keyword history and
  // the last search result are left alone.
  SelectTab(dialog, kStartTab);
  // Index -1 addresses all lines of a multiple-selection list box.
  SendDlgItemMessageW(dialog, kBook, LB_SETSEL, FALSE, -1);
  uiUpdateQvtComModeString(dialog);
  // The recipients are cleared along with their list box below and before uiSetDelButtonAttrib,
  // which reads both to set the text and the Delete button.
  if (UiFaxAdrInfo* fax = QvtSearchDialogFaxInfoOf(dialog)) fax->recipients.clear();
  SendDlgItemMessageW(dialog, kRecipients, LB_RESETCONTENT, 0, 0);
  uiSetDelButtonAttrib(dialog);
  SendDlgItemMessageW(dialog, kField, CB_SETCURSEL, 0, 0);
  SendDlgItemMessageW(dialog, kKeyword, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SetDlgItemTextW(dialog, kKeyword, u"");
  uiChangeSearchButtonEnable(dialog, false);
  SendDlgItemMessageW(dialog, kCondition, CB_SETCURSEL, 0, 0);
}

int uiSetDefault(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) uiSetDefaultDlgAll(info->dialog);
  return 0;
}

// The row without a control id sets up the dialog. The tab control, the field combo and the
// condition combo have no row; uiDlgAddressFile and DrawComboLine look after them.
constexpr UiControlTbl kQvtSearchDialogRows[] = {
    uiHandlerRow(UI_ID_NONE, UI_CTL_CUSTOM, uiQvtFunc),
    uiHandlerRow(kKeyword, UI_CTL_CUSTOM, uiQvtSearchKeyword),
    uiHandlerRow(kSearch, UI_CTL_CUSTOM, uiQvtSearch),
    uiHandlerRow(kBook, UI_CTL_CUSTOM, uiQvtList),
    uiHandlerRow(kRecipients, UI_CTL_CUSTOM, uiAdrList),
    uiHandlerRow(kAdd, UI_CTL_CUSTOM, uiAddToAdrList),
    uiHandlerRow(kQvtSearchDialogDelete, UI_CTL_CUSTOM, uiDeleteToAdrList),
    uiHandlerRow(kQvtSearchDialogDefaults, UI_CTL_CUSTOM, uiSetDefault),
};

constexpr DWORD kQvtSearchDialogHelpContext = 34800;
constexpr UiHelpPair UiHelpAddressFile[] = {{0, 0}};

// The combo boxes are owner-drawn and have no row: their lines are drawn here.
bool DrawComboLine(UINT message, LPARAM lParam) {
  const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  // The message is tested before draw is read: for other messages lParam is not a DRAWITEMSTRUCT
  // pointer, and the short-circuit keeps it from being used as one.
  if (message != WM_DRAWITEM || draw == nullptr || (draw->CtlID != kField && draw->CtlID != kCondition)) return false;
  LcbxLine line{};
  line.index = UI_LBCB_COMBOBOX;
  uiLbCbReadAndDrawLine(*draw, line);
  return true;
}

}  // namespace

const UiControlInfo uiCtlInfoAddressFile = {kQvtSearchDialogRows, static_cast<WORD>(std::size(kQvtSearchDialogRows)), 0, kQvtSearchDialogHelpContext,
                                            UiHelpAddressFile, nullptr, 0};
// Ties dialog number 34 to its control table. The same number appears in uiDlgBoxAddressFile and
// as the template argument of uiFrameworkPageProc, and the three must agree.
const UiWndInfo uiWndInfoAddressFile = {kQvtSearchDialogDialogNo, &uiCtlInfoAddressFile, nullptr};
const UiDialogBox uiDlgBoxAddressFile = {kQvtSearchDialogTemplate, uiDlgAddressFile, kQvtSearchDialogDialogNo, UI_ID_NONE, 0, 0};
const UiButtonMakeDisp ButtonAddressFileRecord = {&uiDlgBoxAddressFile, 0, 0, 0};
const UiButtonParam ButtonAddressFile = {UI_BTN_DIALOG, &ButtonAddressFileRecord, 0};

INT_PTR CALLBACK uiDlgAddressFile(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (DrawComboLine(message, lParam)) return TRUE;
  if (message == WM_DRAWITEM && wParam == static_cast<WPARAM>(kKeyword)) {
    LcbxLine line{};
    line.index = UI_LBCB_COMBOBOX;
    uiLbCbReadAndDrawLine(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), line);
    return TRUE;
  }
  // Tab changes reach no row: the dialog shows the picked tab itself.
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // lParam points to an NMHDR just for WM_NOTIFY, so the message test has to stay in front of the
  // accesses to header.
  if (message == WM_NOTIFY && header != nullptr && header->idFrom == static_cast<UINT_PTR>(kTabs) &&
      header->code == static_cast<UINT>(TCN_SELCHANGE)) {
    uiChangeTabIndex(dialog);
    return TRUE;
  }
  // Done before the framework handles WM_DESTROY, because FreeRecord still needs the dialog's
  // UiData to find the record.
  if (message == WM_DESTROY) FreeRecord(dialog);
  return uiFrameworkPageProc<kQvtSearchDialogDialogNo, UI_WND_CHILDDLG>(dialog, message, wParam, lParam);
}

// Asks what to do with a duplicate recipient; lParam is the finished text, which the caller keeps
// alive while the box is open. The result is one of the duplicate answers, returned through
// EndDialog.
INT_PTR CALLBACK uiQvtMessageBox(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The position of a button is its answer: 4701 gives 0 (kAddThis), 4702 gives 1 (kAddAll), 4703
  // gives 2 (kSkipThis) and 4704 gives 3 (kQvtSearchStop). Reordering the ids would change what
  // the buttons do.
  constexpr int kButtons[] = {4701, 4702, 4703, 4704};
  if (message == WM_INITDIALOG) {
    SetDlgItemTextW(dialog, kDuplicateText, reinterpret_cast<LPCWSTR>(lParam));
    SendDlgItemMessageW(dialog, kDuplicateIcon, STM_SETICON,
                        reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_INFORMATION)), 0);
    RECT box{};
    GetWindowRect(dialog, &box);
    // Centres the box on the primary screen: a box 400 wide on a screen of 1024 starts at (1024 -
    // 400) / 2 = 312.
    SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - (box.right - box.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (box.bottom - box.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    const int id = LOWORD(wParam);
    for (INT_PTR answer = 0; answer < static_cast<INT_PTR>(std::size(kButtons)); ++answer) {
      if (id == kButtons[answer]) {
        EndDialog(dialog, answer);
        return TRUE;
      }
    }
    // Escape and the close box arrive as IDCANCEL and count as stop, not as skip.
    if (id == IDCANCEL) {
      EndDialog(dialog, kQvtSearchStop);
      return TRUE;
    }
  }
  return FALSE;
}

// Opens the dialog from code as if its button had been pressed, with a MsgInfo prepared for
// WM_COMMAND. The MsgInfo must outlive uiButtonMakeScreen and is freed before that call's result
// is returned.
int uiOpenAddressFileDialog(HWND page) {
  MsgInfo info{};
  uiInitMsgInfo(&info, page, nullptr, 0, WM_COMMAND, UI_WND_ROOT);
  const int done = uiButtonMakeScreen(page, &info, nullptr, &ButtonAddressFile);
  uiFreeMsgInfo(&info);
  return done;
}
