/*
 * Runs printer DCs against a fake driver module and checks which driver calls and document events
 * occur, in what order, and how refusals are passed on. SetUp installs the module as a printer and
 * stores DriverHook and EventHook in pointers the module exports. Both hooks append to g_log and
 * take their answers from the other globals, so a test sets those globals before the GDI call it
 * examines and compares the log afterwards. Some tests also register an observer that reports
 * nesting depth and escapes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi_printer.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/module.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

namespace {

using FakeDriverHook = BOOL (*)(const char*);
using FakeEventHook = INT (*)(HANDLE, HDC, INT, ULONG, void*, ULONG, void*);

// What the printer's modules heard, in order: driver calls by name, events as "event N".
std::vector<std::string> g_log;
std::map<int, int> g_eventAnswers;  // event -> answer; 1 when not listed
// Name of the driver call that DriverHook answers with FALSE.
std::string g_failingDriverCall;
// Global because EventHook hands out its address, which is read after the hook has returned. SetUp
// does not reset it, so a test fills it before use.
DEVMODEW g_replacement{};
bool g_giveReplacement = false;
bool g_endPageInsideEndDoc = false;

// Logs before answering, so a refused call still appears in g_log.
BOOL DriverHook(const char* call) {
  g_log.push_back(call);
  return g_failingDriverCall != call;
}

// Logs the event before doing anything else, so an outer event stands ahead of those nested in it.
// Events without an entry in g_eventAnswers get 1.
INT EventHook(HANDLE, HDC dc, INT event, ULONG, void*, ULONG outSize, void* out) {
  g_log.push_back("event " + std::to_string(event));
  // The output buffer holds a pointer to a devmode, not a devmode, hence the size check against
  // DEVMODEW*.
  if (event == DOCUMENTEVENT_CREATEDCPRE && g_giveReplacement && outSize == sizeof(DEVMODEW*)) {
    *static_cast<DEVMODEW**>(out) = &g_replacement;
  }
  // StartPage and EndPage re-enter this hook with their own events. Neither is ENDDOC, so the
  // nesting stops there.
  if (event == DOCUMENTEVENT_ENDDOC && g_endPageInsideEndDoc) {
    // The end-of-document drawing opens a page of its own and ends it: a nested ENDPAGE.
    StartPage(dc);
    EndPage(dc);
  }
  auto answer = g_eventAnswers.find(event);
  return answer == g_eventAnswers.end() ? 1 : answer->second;
}

class PrinterDcTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    // The globals outlive a test, so answers and log entries from the previous one are dropped
    // before the printer is set up.
    g_log.clear();
    g_eventAnswers.clear();
    g_failingDriverCall.clear();
    g_giveReplacement = false;
    g_endPageInsideEndDoc = false;
    ASSERT_TRUE(kvt::test::InstallModule("kvtfakeprn"));
    kvt::spool::PrinterSetup setup;
    setup.name = u"Fake Printer";
    setup.driverFile = u"kvtfakeprn.dll";
    setup.configFile = u"kvtfakeprn.dll";
    setup.dataFile = u"fake.DDD";
    ASSERT_TRUE(kvt::spool::InstallPrinter(setup));
    // Held for the test so that its hooks stay in place while DCs load and free the module.
    module_ = LoadLibraryW((kvt::DriverDirectory() + u"\\kvtfakeprn.dll").c_str());
    ASSERT_NE(module_, nullptr);
    *reinterpret_cast<FakeDriverHook*>(GetProcAddress(module_, "kvt_fake_driver_hook")) = DriverHook;
    *reinterpret_cast<FakeEventHook*>(GetProcAddress(module_, "kvt_fake_event_hook")) = EventHook;
  }
  void TearDown() override {
    // Observers set by the tests hold references to local vectors, so none may stay registered
    // after its test.
    kvt::test::SetPrinterDcObserver(nullptr);
    kvt::test::SetEmfSpooling(u"Fake Printer", false);
    FreeLibrary(module_);
    SandboxTest::TearDown();
  }

  // The null devmode leaves the settings to the printer's defaults, unless the CREATEDCPRE event
  // supplies a replacement.
  static HDC Create() { return CreateDCW(nullptr, u"Fake Printer", nullptr, nullptr); }

  HMODULE module_ = nullptr;
};

// The null output name sends the job to the printer's port instead of a file.
DOCINFOW Doc() { return DOCINFOW{sizeof(DOCINFOW), u"report", nullptr, nullptr, 0}; }

// Compares the whole log of a one-page job. StartDoc is framed by events 5 and 13, and EndDoc by 8
// and 12. EndPage raises event 7 before SendPage and has no event after it. DeleteDC disables the
// surface before the PDEV, the reverse of their creation.
TEST_F(PrinterDcTest, AJobRunsEventsAroundTheDriverInWindowsOrder) {
  HDC dc = Create();
  ASSERT_NE(dc, nullptr);
  const DOCINFOW doc = Doc();
  EXPECT_GT(StartDocW(dc, &doc), 0);
  EXPECT_EQ(StartPage(dc), 1);
  EXPECT_EQ(EndPage(dc), 1);
  EXPECT_EQ(EndDoc(dc), 1);
  EXPECT_TRUE(DeleteDC(dc));
  const std::vector<std::string> expected = {
      "event 1", "EnablePDEV", "CompletePDEV", "EnableSurface", "event 2",       // CreateDC
      "event 5", "StartDoc",   "event 13",                                       // StartDoc
      "event 6", "StartPage",  "event 7",      "SendPage",                       // one page
      "event 8", "EndDoc",     "event 12",                                       // EndDoc
      "event 10", "DisableSurface", "DisablePDEV"};                              // DeleteDC
  EXPECT_EQ(g_log, expected);
}

TEST_F(PrinterDcTest, EmfSpoolingStartsTheDriverDocumentAfterStartDocPost) {
  kvt::test::SetEmfSpooling(u"Fake Printer", true);
  HDC dc = Create();
  ASSERT_NE(dc, nullptr);
  // Drops the entries from creating the DC, so that the comparison covers StartDocW alone.
  g_log.clear();
  const DOCINFOW doc = Doc();
  EXPECT_GT(StartDocW(dc, &doc), 0);
  // Without EMF spooling StartDoc comes between events 5 and 13; here it follows both.
  EXPECT_EQ(g_log, (std::vector<std::string>{"event 5", "event 13", "StartDoc"}));
  DeleteDC(dc);
}

// A -1 from an event fails the application's call; the DC stays usable where Windows keeps it.
TEST_F(PrinterDcTest, FailedEventsFailTheCall) {
  struct Case {
    int event;
    const char* what;
  };
  for (const Case& c : {Case{DOCUMENTEVENT_CREATEDCPRE, "CreateDC pre"}, Case{DOCUMENTEVENT_CREATEDCPOST, "post"},
                        Case{DOCUMENTEVENT_STARTDOC, "StartDoc"}, Case{DOCUMENTEVENT_STARTDOCPOST, "StartDocPost"},
                        Case{DOCUMENTEVENT_STARTPAGE, "StartPage"}, Case{DOCUMENTEVENT_ENDPAGE, "EndPage"},
                        Case{DOCUMENTEVENT_ENDDOC, "EndDoc"}}) {
    SCOPED_TRACE(c.what);
    g_log.clear();
    // Assigning a new map drops the previous case's refusal, so one event refuses at a time.
    g_eventAnswers = {{c.event, -1}};
    HDC dc = Create();
    // Relies on the two CREATEDC events having the lowest numbers, 1 and 2. Both make CreateDCW
    // return null, so there is no DC to use or delete.
    if (c.event <= DOCUMENTEVENT_CREATEDCPOST) {
      EXPECT_EQ(dc, nullptr);
      const bool madePdev = std::find(g_log.begin(), g_log.end(), "EnablePDEV") != g_log.end();
      // The pre event refuses before the driver is called. The post event comes after EnablePDEV,
      // so the finished PDEV has to be disabled again.
      EXPECT_EQ(madePdev, c.event == DOCUMENTEVENT_CREATEDCPOST);
      if (madePdev) {
        EXPECT_EQ(g_log.back(), "DisablePDEV") << "a refused DC leaves no PDEV behind";
      }
      continue;
    }
    ASSERT_NE(dc, nullptr);
    const DOCINFOW doc = Doc();
    int failedAt = 0;
    // The chain stops at the first call that fails and records its event, so a failure in the
    // wrong call shows up as a different number.
    if (StartDocW(dc, &doc) <= 0) {
      failedAt = DOCUMENTEVENT_STARTDOC;
    } else if (StartPage(dc) <= 0) {
      failedAt = DOCUMENTEVENT_STARTPAGE;
    } else if (EndPage(dc) <= 0) {
      failedAt = DOCUMENTEVENT_ENDPAGE;
    } else if (EndDoc(dc) <= 0) {
      failedAt = DOCUMENTEVENT_ENDDOC;
    }
    // STARTDOCPOST is raised inside StartDocW, so its refusal appears as a failure of that call.
    EXPECT_EQ(failedAt, c.event == DOCUMENTEVENT_STARTDOCPOST ? DOCUMENTEVENT_STARTDOC : c.event);
    EXPECT_TRUE(DeleteDC(dc));
    if (c.event == DOCUMENTEVENT_STARTDOCPOST || c.event == DOCUMENTEVENT_ENDDOC) {
      // The driver's document was started: it is ended as aborted.
      EXPECT_NE(std::find(g_log.begin(), g_log.end(), "EndDoc abort"), g_log.end());
    }
  }
}

TEST_F(PrinterDcTest, ThePdevTakesTheReplacementDevmode) {
  g_giveReplacement = true;
  g_replacement = DEVMODEW{};
  g_replacement.dmSize = sizeof(DEVMODEW);
  g_replacement.dmOrientation = 2;
  HDC dc = Create();
  ASSERT_NE(dc, nullptr);
  // Create passes no devmode, so the 2 has to come from g_replacement by way of the CREATEDCPRE
  // event.
  EXPECT_EQ(*reinterpret_cast<int*>(GetProcAddress(module_, "kvt_fake_orientation")), 2);
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(PrinterDcTest, EventsRaisedInsideAnEventAreNested) {
  g_endPageInsideEndDoc = true;
  std::vector<kvt::test::PrinterDcCall> calls;
  kvt::test::SetPrinterDcObserver([&calls](HDC, const kvt::test::PrinterDcCall& call) { calls.push_back(call); });
  HDC dc = Create();
  const DOCINFOW doc = Doc();
  ASSERT_GT(StartDocW(dc, &doc), 0);
  // Forgets the calls made by CreateDCW and StartDocW, so that index 0 is the first one reported
  // during EndDoc. No page was started here, which leaves the hook free to open one.
  calls.clear();
  EXPECT_EQ(EndDoc(dc), 1);
  // Reported as they end: the nested STARTPAGE and ENDPAGE at depth 1 inside ENDDOC at depth 0.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0].code, DOCUMENTEVENT_STARTPAGE);
  EXPECT_EQ(calls[0].depth, 1);
  EXPECT_EQ(calls[1].code, DOCUMENTEVENT_ENDPAGE);
  EXPECT_EQ(calls[1].depth, 1);
  EXPECT_EQ(calls[2].code, DOCUMENTEVENT_ENDDOC);
  EXPECT_EQ(calls[2].depth, 0);
  DeleteDC(dc);
}

TEST_F(PrinterDcTest, ResetDcBetweenPagesMakesANewPdev) {
  HDC dc = Create();
  const DOCINFOW doc = Doc();
  ASSERT_GT(StartDocW(dc, &doc), 0);
  DEVMODEW devmode{};
  devmode.dmSize = sizeof(DEVMODEW);
  g_log.clear();
  StartPage(dc);
  // The refusal comes from the open page; the same call succeeds after EndPage, while the document
  // is still open.
  EXPECT_EQ(ResetDCW(dc, &devmode), nullptr) << "no reset inside a page";
  EndPage(dc);
  g_log.clear();
  EXPECT_EQ(ResetDCW(dc, &devmode), dc);
  // The new PDEV and its surface are complete before ResetPDEV, and the old pair is disabled after
  // it, so both exist during the handover. Events 3 and 4 frame the whole sequence.
  EXPECT_EQ(g_log, (std::vector<std::string>{"event 3", "EnablePDEV", "CompletePDEV", "EnableSurface", "ResetPDEV",
                                             "DisableSurface", "DisablePDEV", "event 4"}));
  EXPECT_EQ(EndDoc(dc), 1);
  DeleteDC(dc);
}

TEST_F(PrinterDcTest, ExtEscapeReachesTheDriverAndIsObserved) {
  std::vector<kvt::test::PrinterDcCall> calls;
  HDC dc = Create();
  // Set after Create, so the events of creating the DC are not counted.
  kvt::test::SetPrinterDcObserver([&calls](HDC, const kvt::test::PrinterDcCall& call) { calls.push_back(call); });
  char in[4] = {}, out[8] = {};
  EXPECT_EQ(ExtEscape(dc, 0x5009, sizeof(in), in, sizeof(out), out), 1);
  // One escape gives two reports: first the ESCAPE event, then the escape itself with its number
  // and the 8 bytes of the output buffer.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].code, DOCUMENTEVENT_ESCAPE);
  EXPECT_EQ(calls[1].kind, kvt::test::PrinterDcCall::Escape);
  EXPECT_EQ(calls[1].code, 0x5009);
  EXPECT_EQ(calls[1].outputSize, 8u);
  EXPECT_EQ(ExtEscape(dc, 0x5009, -1, in, 0, nullptr), -1) << "a negative size is refused";
  DeleteDC(dc);
  // The handle was deleted on the line before, so the escape fails even with valid sizes.
  EXPECT_EQ(ExtEscape(dc, 0x5009, 0, nullptr, 0, nullptr), -1);
}

TEST_F(PrinterDcTest, AMissingDriverOrPrinterGivesNoDc) {
  EXPECT_EQ(CreateDCW(nullptr, u"No Such Printer", nullptr, nullptr), nullptr);
  // The printer exists this time, but its driver refuses the first call made to it.
  g_failingDriverCall = "EnablePDEV";
  EXPECT_EQ(Create(), nullptr);
}

}  // namespace
