/*
 * Turns the messages a dialog hears into readable text and lets a test answer them in the dialog's
 * place. RecordingProc looks a message up in kMessages, has Describe build the log entry, and then
 * asks the hook for an answer. The log and the hook are file-level state shared with a static
 * window procedure that has no fixture object to reach, so SetUp resets both before a test runs.
 * SetUp also loads the module that OpenControls takes its template from.
 */
#include "platformuser/user_fixture.h"

#include <map>

namespace kvt::test {
namespace {

std::vector<std::string> g_log;
MessageHook g_hook;

// Both the name table and the filter: RecordingProc logs nothing for a message missing here,
// though the hook still gets it. A new entry therefore adds lines to the log of tests that compare
// it whole.
const std::map<UINT, const char*> kMessages = {
    {WM_SETFONT, "WM_SETFONT"},       {WM_INITDIALOG, "WM_INITDIALOG"},   {WM_MEASUREITEM, "WM_MEASUREITEM"},
    {WM_COMMAND, "WM_COMMAND"},       {WM_NOTIFY, "WM_NOTIFY"},           {WM_VKEYTOITEM, "WM_VKEYTOITEM"},
    {WM_VSCROLL, "WM_VSCROLL"},       {WM_HSCROLL, "WM_HSCROLL"},         {WM_USER + 7, "POSTED"},
    {WM_DESTROY, "WM_DESTROY"},       {WM_DRAWITEM, "WM_DRAWITEM"},       {WM_CTLCOLORDLG, "WM_CTLCOLORDLG"},
    {WM_CTLCOLORLISTBOX, "WM_CTLCOLORLISTBOX"}, {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"}, {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
    {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
};

// CommandName picks a table by position: 0 edit, 1 combo box, 2 list box, 3 anything else. The
// tables must stay apart because codes overlap between classes; LBN_SELCHANGE and CBN_SELCHANGE
// are both 1.
const std::map<WORD, const char*> kCommandCodes[] = {
    {{EN_SETFOCUS, "EN_SETFOCUS"}, {EN_KILLFOCUS, "EN_KILLFOCUS"}, {EN_CHANGE, "EN_CHANGE"}, {EN_UPDATE, "EN_UPDATE"}, {EN_MAXTEXT, "EN_MAXTEXT"}},
    {{CBN_SELCHANGE, "CBN_SELCHANGE"}, {CBN_SETFOCUS, "CBN_SETFOCUS"}, {CBN_KILLFOCUS, "CBN_KILLFOCUS"},
     {CBN_EDITCHANGE, "CBN_EDITCHANGE"}, {CBN_DROPDOWN, "CBN_DROPDOWN"}, {CBN_CLOSEUP, "CBN_CLOSEUP"},
     {CBN_SELENDOK, "CBN_SELENDOK"}, {CBN_SELENDCANCEL, "CBN_SELENDCANCEL"}},
    {{LBN_SELCHANGE, "LBN_SELCHANGE"}, {LBN_DBLCLK, "LBN_DBLCLK"}, {LBN_SETFOCUS, "LBN_SETFOCUS"}, {LBN_KILLFOCUS, "LBN_KILLFOCUS"}},
    {{BN_CLICKED, "BN_CLICKED"}},
};

std::string CommandName(HWND control, WORD code) {
  WCHAR className[32] = {};
  GetClassNameW(control, className, 32);
  const std::u16string name = className;
  const size_t table = name == u"Edit" ? 0 : name == u"ComboBox" ? 1 : name == u"ListBox" ? 2 : 3;
  const auto found = kCommandCodes[table].find(code);
  return found == kCommandCodes[table].end() ? std::to_string(code) : found->second;
}

std::string NotifyName(UINT code) {
  static const std::map<UINT, const char*> names = {
      {PSN_SETACTIVE, "PSN_SETACTIVE"}, {PSN_KILLACTIVE, "PSN_KILLACTIVE"}, {PSN_APPLY, "PSN_APPLY"},
      {PSN_RESET, "PSN_RESET"},         {PSN_HELP, "PSN_HELP"},             {PSN_QUERYCANCEL, "PSN_QUERYCANCEL"},
      {UDN_DELTAPOS, "UDN_DELTAPOS"},   {TVN_SELCHANGINGW, "TVN_SELCHANGING"}, {TVN_SELCHANGEDW, "TVN_SELCHANGED"},
      {TVN_ITEMEXPANDINGW, "TVN_ITEMEXPANDING"}, {TVN_ITEMEXPANDEDW, "TVN_ITEMEXPANDED"}};
  const auto found = names.find(code);
  // These codes are negative numbers held in a UINT, so an unnamed one is printed signed, as -200
  // rather than 4294967096.
  return found == names.end() ? std::to_string(static_cast<int>(code)) : found->second;
}

std::string Describe(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto name = kMessages.find(message);
  std::string text = name == kMessages.end() ? std::to_string(message) : name->second;
  switch (message) {
    case WM_COMMAND:
      text += " " + std::to_string(LOWORD(wParam));
      // A zero lParam means the command came from no control, so there is no window class to
      // choose a code table by.
      if (lParam != 0) text += " " + CommandName(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      break;
    case WM_MEASUREITEM: text += " " + std::to_string(wParam); break;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // The item ID of an empty list is -1 stored unsigned; the cast logs it as -1.
      text += " " + std::to_string(item->CtlID) + " " + std::to_string(static_cast<int>(item->itemID)) + " " +
              std::to_string(item->itemAction) + " " + std::to_string(item->itemState);
      break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: text += " " + std::to_string(GetDlgCtrlID(reinterpret_cast<HWND>(lParam))); break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      text += " " + NotifyName(header->code);
      if (header->code == PSN_APPLY) text += " " + std::to_string(reinterpret_cast<const PSHNOTIFY*>(lParam)->lParam);
      break;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: text += " " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)); break;
    default: break;
  }
  return text;
}

}  // namespace

void UserTest::SetUp() {
  SandboxTest::SetUp();
  g_log.clear();
  g_hook = nullptr;
  module_ = kvt::res::LoadDataModule(KVT_USERTEST_MODULE);
  ASSERT_NE(module_, nullptr) << KVT_USERTEST_MODULE;
}

void UserTest::TearDown() {
  // A hook may capture locals of the test body by reference, and those are gone by now, so it is
  // dropped before anything else here can cause a message.
  g_hook = nullptr;
  // TearDown also runs after the assertion in SetUp has failed, when module_ is still null.
  if (module_ != nullptr) kvt::res::FreeDataModule(module_);
  SandboxTest::TearDown();
}

std::vector<std::string>& UserTest::Log() { return g_log; }

std::vector<std::string> UserTest::LogOf(const std::string& prefix) {
  std::vector<std::string> matching;
  for (const std::string& entry : g_log) {
    if (entry.rfind(prefix, 0) == 0) matching.push_back(entry);
  }
  return matching;
}

void UserTest::SetHook(MessageHook hook) { g_hook = std::move(hook); }

INT_PTR CALLBACK UserTest::RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before the hook runs, so entries keep their order of arrival even when the hook sends
  // further messages.
  if (kMessages.count(message) != 0) g_log.push_back(Describe(message, wParam, lParam));
  if (g_hook) {
    if (std::optional<INT_PTR> answer = g_hook(dialog, message, wParam, lParam)) return *answer;
  }
  return FALSE;
}

HWND UserTest::OpenControls() {
  HWND dialog = CreateDialogParamW(module_, MAKEINTRESOURCEW(kControlsDialog), nullptr, RecordingProc, 0);
  if (dialog != nullptr) ShowWindow(dialog, SW_SHOW);
  // Only the log forgets the opening; a hook set earlier has already been called for those
  // messages.
  Log().clear();
  return dialog;
}

}  // namespace kvt::test
