// Property sheets and compstui: page lifecycle orders, refusals through DWLP_MSGRESULT, the first
// record version, and the reasons the common property-sheet library runs a sheet function through.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/user/compstui.h"
#include "platform/win/module.h"
#include "platform/win/system.h"
#include "platformuser/user_fixture.h"

#include <string>
#include <vector>

namespace kvt::test {
namespace {

using ::testing::ElementsAre;

constexpr int kPages[] = {300, 310, 320};

// Each page logs "<template>: <message>"; a page whose template is in refuseKillActive keeps itself.
std::vector<int> g_refuseKillActive;
// Window procedures are plain functions and cannot capture a test's locals, so the log and the
// refusal list are globals that SetUp empties.
std::vector<std::string> g_pageLog;

// Finds the number by comparing the page with the open dialog of each known template. FindDialog
// throws for a template that has no dialog open, which here just means trying the next one; 0
// means no match.
int TemplateOf(HWND page) {
  for (int id : kPages) {
    try {
      if (FindDialog(id) == page) return id;
    } catch (const DriverError&) {
    }
  }
  return 0;
}

// Answers go the way dialog procedures give them: the value is stored in DWLP_MSGRESULT and TRUE
// says that it counts. Returning FALSE leaves the message to default handling.
INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  if (message == PSM_QUERYSIBLINGS) {
    // Pages answer with their template number.
    SetWindowLongPtrW(page, DWLP_MSGRESULT, TemplateOf(page));
    return TRUE;
  }
  if (message == WM_INITDIALOG) {
    // During initialisation lParam points to the page's record. Its template is an integer made by
    // MAKEINTRESOURCEW, so casting the pointer back gives the number, for example 300.
    const auto* description = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    g_pageLog.push_back(std::to_string(reinterpret_cast<ULONG_PTR>(description->pszTemplate)) + ": WM_INITDIALOG");
    return TRUE;
  }
  if (message != WM_NOTIFY) return FALSE;
  const auto* notify = reinterpret_cast<const PSHNOTIFY*>(lParam);
  const int id = TemplateOf(page);
  std::string name;
  switch (notify->hdr.code) {
    case PSN_SETACTIVE: name = "PSN_SETACTIVE"; break;
    case PSN_KILLACTIVE: name = "PSN_KILLACTIVE"; break;
    // The notification's lParam tells OK from Apply: 1 when the sheet is closing, 0 when it stays
    // open.
    case PSN_APPLY: name = "PSN_APPLY " + std::to_string(notify->lParam); break;
    case PSN_RESET: name = "PSN_RESET"; break;
    case PSN_HELP: name = "PSN_HELP"; break;
    // Other notifications are left out of the log, so the exact sequences expected below hold just
    // the codes named here.
    default: return FALSE;
  }
  // Logged before the refusal is decided, so a refused PSN_KILLACTIVE still shows up in the log.
  g_pageLog.push_back(std::to_string(id) + ": " + name);
  if (notify->hdr.code == PSN_KILLACTIVE &&
      std::find(g_refuseKillActive.begin(), g_refuseKillActive.end(), id) != g_refuseKillActive.end()) {
    // TRUE as the result of PSN_KILLACTIVE keeps the page current.
    SetWindowLongPtrW(page, DWLP_MSGRESULT, TRUE);
    return TRUE;
  }
  return FALSE;
}

class PropertySheetTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    g_pageLog.clear();
    g_refuseKillActive.clear();
  }

  // Uses the first record version unless a test asks for another size, so most sheets here also
  // exercise the short record.
  PROPSHEETPAGEW Page(int templateId, DWORD size = PROPSHEETPAGEW_V1_SIZE) const {
    PROPSHEETPAGEW page{};
    page.dwSize = size;
    page.dwFlags = PSP_DEFAULT;
    page.hInstance = module();
    page.pszTemplate = MAKEINTRESOURCEW(templateId);
    page.pfnDlgProc = PageProc;
    return page;
  }

  // Runs a modal sheet with pages 300, 310 and 320 at tab indexes 0, 1 and 2. The result is 1 once
  // changes were applied and 0 when the sheet was cancelled without that.
  INT_PTR RunSheet(DWORD flags = 0, DWORD pageFlags = PSP_DEFAULT) {
    PROPSHEETPAGEW pages[] = {Page(300), Page(310), Page(320)};
    for (PROPSHEETPAGEW& page : pages) page.dwFlags |= pageFlags;
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    // PSH_PROPSHEETPAGE says that ppsp holds an array of page records, not of page handles.
    header.dwFlags = PSH_PROPSHEETPAGE | flags;
    header.pszCaption = u"Printer";
    header.nPages = 3;
    header.ppsp = pages;
    return PropertySheetW(&header);
  }
};

TEST_F(PropertySheetTest, TabSwitchLeavesThenInitialisesOnceThenActivates) {
  // Index 1 is visited twice to show that page 310 is initialised on the first visit and merely
  // activated on the second.
  QueueDialogScript([](HWND sheet) {
    SwitchTab(sheet, 1);
    SwitchTab(sheet, 0);
    SwitchTab(sheet, 1);
    Cancel(sheet);
  });
  EXPECT_EQ(RunSheet(), 0);
  // Page 320 is missing from the whole log, the resets included: a page that was not visited has
  // no window to notify.
  EXPECT_THAT(g_pageLog, ElementsAre("300: WM_INITDIALOG", "300: PSN_SETACTIVE",                       //
                                     "300: PSN_KILLACTIVE", "310: WM_INITDIALOG", "310: PSN_SETACTIVE",  //
                                     "310: PSN_KILLACTIVE", "300: PSN_SETACTIVE",                        //
                                     "300: PSN_KILLACTIVE", "310: PSN_SETACTIVE",                        //
                                     "300: PSN_RESET", "310: PSN_RESET"));
}

TEST_F(PropertySheetTest, ARefusedKillActiveKeepsThePage) {
  g_refuseKillActive = {300};
  QueueDialogScript([](HWND sheet) {
    // The refused switch must not even create page 320; its WM_INITDIALOG comes after the second
    // PSN_KILLACTIVE.
    SwitchTab(sheet, 2);
    EXPECT_EQ(CurrentPage(sheet), FindDialog(300));
    // Lifts the refusal while the sheet is running, so the same switch can be tried again.
    g_refuseKillActive.clear();
    SwitchTab(sheet, 2);
    EXPECT_EQ(CurrentPage(sheet), FindDialog(320));
    EXPECT_TRUE(Visible(FindDialog(320)));
    EXPECT_FALSE(Visible(FindDialog(300)));
    Cancel(sheet);
  });
  RunSheet();
  // Cancelling adds its resets after these six entries, and they are of no interest here.
  EXPECT_THAT(std::vector<std::string>(g_pageLog.begin(), g_pageLog.begin() + 6),
              ElementsAre("300: WM_INITDIALOG", "300: PSN_SETACTIVE", "300: PSN_KILLACTIVE", "300: PSN_KILLACTIVE",
                          "320: WM_INITDIALOG", "320: PSN_SETACTIVE"));
}

TEST_F(PropertySheetTest, OkAppliesEveryCreatedPageAndCancelResetsThem) {
  QueueDialogScript([](HWND sheet) {
    SwitchTab(sheet, 2);
    // Drops the entries from opening and switching, which leaves those that OK causes.
    g_pageLog.clear();
    Ok(sheet);
  });
  EXPECT_EQ(RunSheet(), 1);
  // The current page alone is asked whether it may be left; then the two created pages apply in
  // page order, and 310, which was not opened, gets nothing.
  EXPECT_THAT(g_pageLog, ElementsAre("320: PSN_KILLACTIVE", "300: PSN_APPLY 1", "320: PSN_APPLY 1"));
  // A refused kill-active keeps the sheet open through OK.
  g_refuseKillActive = {300};
  g_pageLog.clear();
  QueueDialogScript([](HWND sheet) {
    Ok(sheet);
    // FindDialog or SheetOf would throw if OK had closed the sheet in spite of the refusal.
    EXPECT_NO_THROW(SheetOf(FindDialog(300)));
    g_pageLog.push_back("still open");
  });
  EXPECT_EQ(RunSheet(), 0);  // then cancelled as Esc would
  EXPECT_THAT(g_pageLog, ElementsAre("300: WM_INITDIALOG", "300: PSN_SETACTIVE", "300: PSN_KILLACTIVE", "still open",
                                     "300: PSN_RESET"));
}

// A dialog that a page opens is owned by the sheet's frame, which takes no input while the dialog
// runs: the sheet's buttons refuse, and the dialog's own Cancel ends the dialog alone.
TEST_F(PropertySheetTest, ADialogAPageOpensHoldsTheWholeSheetUntilItEnds) {
  // The inner dialog needs this hook to turn its Cancel button into EndDialog. Pages use PageProc,
  // so it does not answer for them.
  SetHook([](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message != WM_COMMAND || LOWORD(wParam) != IDCANCEL) return std::nullopt;
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  });
  INT_PTR dialogResult = 0;
  QueueDialogScript([&](HWND sheet) {
    // Queued before the dialog is opened, because the DialogBoxParamW below runs it before
    // returning.
    QueueDialogScript([sheet](HWND dialog) {
      // The page is passed as owner, but a page is a child window, so ownership moves up to the
      // sheet's frame.
      EXPECT_EQ(GetParent(dialog), sheet);
      EXPECT_FALSE(Enabled(sheet));
      EXPECT_THROW(Click(GetDlgItem(sheet, IDCANCEL)), DriverError);
      // The page is not disabled itself; its control must refuse because the frame above it is.
      EXPECT_THROW(Click(GetDlgItem(FindDialog(300), 3002)), DriverError);
      Cancel(dialog);
    });
    // The outer script stops here until the inner dialog has ended, then goes on with the sheet
    // enabled again.
    dialogResult = DialogBoxParamW(module(), MAKEINTRESOURCEW(kControlsDialog), CurrentPage(sheet), RecordingProc, 0);
    EXPECT_TRUE(Enabled(sheet));
    g_pageLog.push_back("dialog ended");
    Cancel(sheet);
  });
  EXPECT_EQ(RunSheet(), 0);
  EXPECT_EQ(dialogResult, IDCANCEL);
  EXPECT_THAT(g_pageLog, ElementsAre("300: WM_INITDIALOG", "300: PSN_SETACTIVE", "dialog ended", "300: PSN_RESET"));
}

TEST_F(PropertySheetTest, ApplyButtonFollowsChangesAndReportsApplyWithZero) {
  QueueDialogScript([](HWND sheet) {
    HWND apply = GetDlgItem(sheet, IDC_PS_APPLYNOW);
    EXPECT_FALSE(Enabled(apply));
    EXPECT_THROW(Apply(sheet), DriverError);
    // PSM_CHANGED names the changed page in wParam and is what enables the Apply button, which
    // starts out disabled.
    SendMessageW(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(FindDialog(300)), 0);
    EXPECT_TRUE(Enabled(apply));
    g_pageLog.clear();
    Apply(sheet);
    EXPECT_FALSE(Enabled(apply));
    Cancel(sheet);
  });
  // Cancelling afterwards does not take back what was applied, so the result is 1 and not 0.
  EXPECT_EQ(RunSheet(), 1);  // applied before the cancel
  // The page stays open after Apply and is made current again.
  EXPECT_THAT(g_pageLog,
              ElementsAre("300: PSN_KILLACTIVE", "300: PSN_APPLY 0", "300: PSN_SETACTIVE", "300: PSN_RESET"));
}

TEST_F(PropertySheetTest, OnlyTheFirstAndTheCurrentPageRecordSizesAreTaken) {
  for (DWORD size : {DWORD{PROPSHEETPAGEW_V1_SIZE}, DWORD{sizeof(PROPSHEETPAGEW)}}) {
    const PROPSHEETPAGEW page = Page(300, size);
    HPROPSHEETPAGE made = CreatePropertySheetPageW(&page);
    EXPECT_NE(made, nullptr) << size;
    // A page that was not handed to a sheet still belongs to its creator, who must destroy it.
    DestroyPropertySheetPage(made);
  }
  // None of these is a known record size: two are not the first version's, and the last is 4 bytes
  // longer than the current one.
  for (DWORD size : {DWORD{0}, DWORD{44}, DWORD{sizeof(PROPSHEETPAGEW) + 4}}) {
    const PROPSHEETPAGEW page = Page(300, size);
    SetLastError(0);
    EXPECT_EQ(CreatePropertySheetPageW(&page), nullptr) << size;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof(header);
  EXPECT_EQ(PropertySheetW(&header), -1);  // no pages
}

TEST_F(PropertySheetTest, SheetMessagesAddRemoveAndSelectPagesAndAskTheSiblings) {
  // Captures the fixture because Page is one of its members.
  QueueDialogScript([this](HWND sheet) {
    const PROPSHEETPAGEW extra = Page(310);
    HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    // The new page goes to the end, at index 3, so the count rises from 3 to 4. It uses template
    // 310 a second time.
    EXPECT_TRUE(SendMessageW(sheet, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(CreatePropertySheetPageW(&extra))));
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 4);
    // Tabs show the templates' captions when the pages bring no title.
    WCHAR title[32] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = title;
    item.cchTextMax = 32;
    SendMessageW(tabs, TCM_GETITEMW, 3, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(std::u16string(title), u"Paper");
    // Selects by template number instead of by index, passing the number as a resource pointer in
    // lParam.
    EXPECT_TRUE(SendMessageW(sheet, PSM_SETCURSELID, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(320))));
    EXPECT_EQ(CurrentPage(sheet), FindDialog(320));
    // Index 1 goes, which leaves 300, 320 and the added 310. Index 7 lies beyond these, so the
    // next removal is refused.
    EXPECT_TRUE(SendMessageW(sheet, PSM_REMOVEPAGE, 1, 0));  // the first 310, never shown
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_FALSE(SendMessageW(sheet, PSM_REMOVEPAGE, 7, 0));
    // Siblings are asked in page order; the first non-zero answer wins (the never-shown pages have none).
    EXPECT_EQ(SendMessageW(sheet, PSM_QUERYSIBLINGS, 0, 0), 300);
    g_pageLog.clear();
    Help(sheet);
    Cancel(sheet);
  });
  // PSP_HASHELP on the pages is enough to provide a working Help button without a flag in the
  // header.
  RunSheet(PSH_DEFAULT, PSP_HASHELP);
  EXPECT_THAT(g_pageLog, ElementsAre("320: PSN_HELP", "300: PSN_RESET", "320: PSN_RESET"));
  // Without PSH_HASHELP or PSP_HASHELP there is no Help button; with the header's flag alone it is
  // there but disabled on pages without help.
  for (DWORD flags : {DWORD{PSH_DEFAULT}, DWORD{PSH_HASHELP}}) {
    QueueDialogScript([flags](HWND sheet) {
      EXPECT_EQ(GetDlgItem(sheet, IDHELP) != nullptr, flags == PSH_HASHELP);
      // Throws in both rounds for different reasons: first there is no button, then there is one
      // but it is disabled.
      EXPECT_THROW(Help(sheet), DriverError);
      Cancel(sheet);
    });
    RunSheet(flags);
  }
}

TEST_F(PropertySheetTest, TitleAndCancelToClose) {
  QueueDialogScript([](HWND sheet) {
    EXPECT_EQ(Text(sheet), u"Printer");
    // PSH_PROPTITLE in wParam adds the word Properties, turning Fax into Fax Properties. The first
    // caption was set without that flag and is shown as given.
    SendMessageW(sheet, PSM_SETTITLEW, PSH_PROPTITLE, reinterpret_cast<LPARAM>(u"Fax"));
    EXPECT_EQ(Text(sheet), u"Fax Properties");
    // Tells the sheet that a change can no longer be cancelled, so Cancel is disabled and OK is
    // renamed; pressing it still counts as OK and returns 1.
    SendMessageW(sheet, PSM_CANCELTOCLOSE, 0, 0);
    EXPECT_THROW(Cancel(sheet), DriverError);  // Cancel is disabled; OK reads Close
    EXPECT_EQ(Text(GetDlgItem(sheet, IDOK)), u"Close");
    Ok(sheet);
  });
  EXPECT_EQ(RunSheet(), 1);
}

int g_released = 0;
// The answer 1 matters when a page is being created, where 0 would prevent it; on release it is
// ignored.
UINT CALLBACK CountRelease(HWND, UINT reason, PROPSHEETPAGEW*) {
  if (reason == PSPCB_RELEASE) ++g_released;
  return 1;
}

TEST_F(PropertySheetTest, AModelessSheetReleasesItsPagesWhenItsFrameIsDestroyed) {
  // The counter is global and would otherwise carry over from an earlier run of this test.
  g_released = 0;
  PROPSHEETPAGEW pages[] = {Page(300), Page(310)};
  for (PROPSHEETPAGEW& page : pages) {
    page.dwFlags |= PSP_USECALLBACK;
    page.pfnCallback = CountRelease;
  }
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof(header);
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
  header.nPages = 2;
  header.ppsp = pages;
  // With PSH_MODELESS the result is the frame's window handle and the call returns at once, so no
  // script is needed and the test has to destroy the frame itself.
  HWND frame = reinterpret_cast<HWND>(PropertySheetW(&header));
  ASSERT_TRUE(IsWindow(frame));
  EXPECT_EQ(CurrentPage(frame), FindDialog(300));
  DestroyWindow(frame);
  // Both pages are released although 310 was not shown: the release belongs to the page record,
  // not to its window.
  EXPECT_EQ(g_released, 2);
  EXPECT_THROW(FindDialog(300), DriverError);
}

// --- compstui ------------------------------------------------------------------------------------

struct CompstuiRun {
  std::vector<std::string> log;
  HMODULE instance = nullptr;
  std::vector<HANDLE> pageHandles;
  PFNCOMPROPSHEET pfn = nullptr;
  HANDLE hComPropSheet = nullptr;
};
// The callbacks reach their run through this pointer, so it must be set before the entry point is
// called and the run must stay alive until that call returns.
CompstuiRun* g_run = nullptr;

INT_PTR CALLBACK CompstuiPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) g_run->log.push_back("page init");
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY) {
    g_run->log.push_back("apply begins");
    // Calls back into compstui, which runs SheetFunction with the set-result reason before
    // returning. That is why reason 3 is logged between the beginning and the end of the apply.
    g_run->pfn(g_run->hComPropSheet, CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(g_run->pageHandles.front()), 1);
    g_run->log.push_back("apply ends");
    SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_NOERROR);
    return TRUE;
  }
  (void)wParam;
  return FALSE;
}

UINT CALLBACK PageCallback(HWND, UINT, PROPSHEETPAGEW*) { return 1; }

LONG CALLBACK SheetFunction(PROPSHEETUI_INFO* info, LPARAM lParam) {
  // Logged before the switch, because the destroy case appends its details to this very entry.
  g_run->log.push_back("reason " + std::to_string(info->Reason));
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT: {
      // Kept for CompstuiPageProc, which needs both to report its result later, when this info
      // record is no longer at hand.
      g_run->pfn = info->pfnComPropSheet;
      g_run->hComPropSheet = info->hComPropSheet;
      for (int id : {300, 310}) {
        PROPSHEETPAGEW page{};
        page.dwSize = PROPSHEETPAGEW_V1_SIZE;
        page.dwFlags = PSP_USECALLBACK;
        page.hInstance = g_run->instance;
        page.pszTemplate = MAKEINTRESOURCEW(id);
        page.pfnDlgProc = CompstuiPageProc;
        page.pfnCallback = PageCallback;
        const LONG_PTR handle = info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_HPROPSHEETPAGE,
                                                      reinterpret_cast<LPARAM>(CreatePropertySheetPageW(&page)), 0);
        // A zero handle means that the page was not added; the negative answer makes the
        // initialisation fail.
        if (handle == 0) return -1;
        g_run->pageHandles.push_back(reinterpret_cast<HANDLE>(handle));
      }
      // A marker that has to survive until the destroy reason, where it is logged in decimal:
      // 0x5150 is 20816.
      info->UserData = 0x5150;
      info->Result = 0;
      return 1;
    }
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
      auto* header = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam);
      // These flags are what the test sees on the sheet: no Apply button, and Properties added
      // after the title.
      header->Flags = PSUIHDRF_NOAPPLYNOW | PSUIHDRF_PROPTITLE;
      header->pTitle = const_cast<LPWSTR>(u"Office printer");
      header->hInst = g_run->instance;
      header->IconID = 64082;
      return 1;
    }
    case PROPSHEETUI_REASON_SET_RESULT:
      // Takes over the value a page has reported, here 1, and this becomes the result that the
      // entry point hands to its caller.
      info->Result = static_cast<ULONG_PTR>(reinterpret_cast<const SETRESULT_INFO*>(lParam)->Result);
      return 1;
    case PROPSHEETUI_REASON_DESTROY:
      g_run->log.back() += " " + std::to_string(lParam) + " data " + std::to_string(info->UserData);
      return 1;
    default: return -1;
  }
}

// Traces one run: initialise, get the header, show the sheet, apply on OK, destroy. Only the first
// page is opened, so there is one page init and one apply.
TEST_F(PropertySheetTest, CompstuiRunsTheSheetFunctionThroughItsReasons) {
  HMODULE library = LoadLibraryA("compstui.dll");
  ASSERT_NE(library, nullptr);
  const auto entry = reinterpret_cast<PFNCOMMONPROPERTYSHEETUIW>(GetProcAddress(library, "CommonPropertySheetUIW"));
  ASSERT_NE(entry, nullptr);
  CompstuiRun run;
  run.instance = module();
  g_run = &run;
  QueueDialogScript([](HWND sheet) {
    EXPECT_EQ(Text(sheet), u"Office printer Properties");
    EXPECT_EQ(GetDlgItem(sheet, IDC_PS_APPLYNOW), nullptr);
    g_run->log.push_back("OK");
    Ok(sheet);
  });
  DWORD result = 0;
  EXPECT_EQ(entry(nullptr, SheetFunction, 0, &result), CPSUI_OK);
  // The 1 travels from the page's CPSFUNC_SET_RESULT through the info record's Result to this
  // variable.
  EXPECT_EQ(result, 1u);
  EXPECT_THAT(run.log, ElementsAre("reason 0", "reason 1", "page init", "OK", "apply begins", "reason 3", "apply ends",
                                   "reason 2 1 data 20816"));
  // Cleared before the run goes out of scope, so that no pointer to a dead local remains.
  g_run = nullptr;
  // The entry point lies in this library, so it is let go only after the last call.
  FreeLibrary(library);
}

LONG CALLBACK FailingInit(PROPSHEETUI_INFO* info, LPARAM) {
  g_run->log.push_back("reason " + std::to_string(info->Reason));
  return -1;
}

TEST_F(PropertySheetTest, CompstuiShowsNoSheetWhenInitFails) {
  HMODULE library = LoadLibraryA("compstui.dll");
  ASSERT_NE(library, nullptr);
  const auto entry = reinterpret_cast<PFNCOMMONPROPERTYSHEETUIW>(GetProcAddress(library, "CommonPropertySheetUIW"));
  CompstuiRun run;
  g_run = &run;
  // An arbitrary start value that shows whether a failed run writes to the caller's result; it
  // must still be 77 afterwards.
  DWORD result = 77;
  EXPECT_EQ(entry(nullptr, FailingInit, 0, &result), ERR_CPSUI_GETLASTERROR);
  EXPECT_EQ(result, 77u);
  // After a failed initialisation neither the header nor the destroy reason follows, and no script
  // is queued because no sheet may open.
  EXPECT_THAT(run.log, ElementsAre("reason 0"));
  g_run = nullptr;
  FreeLibrary(library);
}

}  // namespace
}  // namespace kvt::test
