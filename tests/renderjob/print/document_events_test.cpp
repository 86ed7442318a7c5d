// The escapes kvtprnui's document events send to kvtrender while kvtprint plays a job through a
// printer DC, event by event.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "job_player.h"
#include "job_script.h"
#include "platform/engine/engine_hooks.h"
#include "platform/gdi/gdi_printer.h"

namespace kvt::print {
namespace {

// One logged event with the escapes heard since the previous logged event.
struct EventEscapes {
  int event;
  std::vector<int> escapes;
};

// Escapes sent inside an event are reported before the event itself ends.
std::vector<EventEscapes> PlayAndRecord(const std::string& script) {
  std::vector<EventEscapes> log;
  // Escapes wait here until the event that sent them is reported, then move into its log entry.
  std::vector<int> pending;
  // Reports of DOCUMENTEVENT_ESCAPE and of nested events (depth above 0) add no entry and leave
  // the pending escapes alone, so those count towards the next outermost event that ends.
  test::SetPrinterDcObserver([&](HDC, const test::PrinterDcCall& call) {
    if (call.kind == test::PrinterDcCall::Escape) {
      pending.push_back(call.code);
    } else if (call.code != DOCUMENTEVENT_ESCAPE && call.depth == 0) {
      log.push_back({call.code, pending});
      pending.clear();
    }
  });
  engine::Reset();
  JobScript job;
  std::string error;
  // ASSERT macros need a void function, so a script that fails to parse is recorded as a failure
  // and the run goes on.
  EXPECT_TRUE(ParseJobScript(script, &job, &error)) << error;
  const PlayResult result = PlayJob(job);
  // The observer holds references to the local log and pending lists, so it must be gone before
  // they are.
  test::SetPrinterDcObserver(nullptr);
  EXPECT_TRUE(result.ok) << result.error;
  return log;
}

TEST(DocumentEvents, AnOrdinaryJobSendsTheEscapesOfEachEventInOrder) {
  const auto log = PlayAndRecord("document \"Events\"\npage\n  text 300 300 \"Hello\"\n");
  const std::vector<int> startDoc = {0x5020, 0x5002, 0x5028, 0x502E, 0x5009, 0x5005};
  const std::vector<int> startDocPost = {0x502A, 0x5002, 0x5021, 0x5100, 0x5023, 0x5005,
                                         0x500B, 0x5007, 0x5029, 0x502C, 0x5021};
  const std::vector<EventEscapes> expected = {
      {DOCUMENTEVENT_CREATEDCPRE, {}}, {DOCUMENTEVENT_CREATEDCPOST, {}}, {DOCUMENTEVENT_STARTDOC, startDoc},
      {DOCUMENTEVENT_STARTDOCPOST, startDocPost}, {DOCUMENTEVENT_STARTPAGE, {0x5002, 0x5010}},
      {DOCUMENTEVENT_ENDPAGE, {0x5001}}, {DOCUMENTEVENT_ENDDOC, {0x5001}}, {DOCUMENTEVENT_ENDDOCPOST, {}},
      {DOCUMENTEVENT_DELETEDC, {}}};
  // Stops here on a length mismatch, since the loop indexes the log by the expected size.
  ASSERT_EQ(log.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(expected[i].event));
    EXPECT_EQ(log[i].event, expected[i].event);
    EXPECT_EQ(log[i].escapes, expected[i].escapes);
  }
}

// Escapes per event on a DC of the sandbox printer driven directly as an application would.
class DocumentEventsOnDc : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Reset();
    std::string error;
    ASSERT_TRUE(InstallSandboxPrinter({}, &printer_, &error)) << error;
    // Same filter as in PlayAndRecord, but the log lives in the fixture and so spans several
    // documents on one DC.
    test::SetPrinterDcObserver([this](HDC, const test::PrinterDcCall& call) {
      if (call.kind == test::PrinterDcCall::Escape) {
        pending_.push_back(call.code);
      } else if (call.code != DOCUMENTEVENT_ESCAPE && call.depth == 0) {
        log_.push_back({call.code, pending_});
        pending_.clear();
      }
    });
    // Needs the installed printer's name, and comes after the observer so that the events of
    // creating the DC are logged too.
    dc_ = CreateDCW(nullptr, printer_.name.c_str(), nullptr, nullptr);
    ASSERT_NE(dc_, nullptr);
  }
  void TearDown() override {
    // The DC goes before its printer is closed. It may be null, because TearDown also runs after a
    // failed SetUp.
    if (dc_ != nullptr) DeleteDC(dc_);
    // The observer captures this fixture and must not outlive it.
    test::SetPrinterDcObserver(nullptr);
    test::SetEmfSpooling(printer_.name, false);
    CloseSandboxPrinter(&printer_);
  }
  // Occurrences count from 0, and the counter drops only on a matching event: asking for 1 skips
  // the first match and returns the second.
  std::vector<int> EscapesOf(int event, size_t occurrence = 0) const {
    for (const EventEscapes& e : log_) {
      if (e.event == event && occurrence-- == 0) return e.escapes;
    }
    // An event that was never logged gives the same empty list as one that sent no escapes.
    return {};
  }

  SandboxPrinter printer_;
  HDC dc_ = nullptr;
  std::vector<EventEscapes> log_;
  std::vector<int> pending_;
  const DOCINFOW doc_{sizeof(DOCINFOW), u"Events", nullptr, nullptr, 0};
};

// The STARTDOCPOST list of an ordinary job without its leading 0x502A.
const std::vector<int> kTransmission = {0x5002, 0x5021, 0x5100, 0x5023, 0x5005, 0x500B,
                                        0x5007, 0x5029, 0x502C, 0x5021};

TEST_F(DocumentEventsOnDc, ResetDcBetweenPagesSendsTheJobDataAgain) {
  ASSERT_GT(StartDocW(dc_, &doc_), 0);
  ASSERT_EQ(StartPage(dc_), 1);
  ASSERT_EQ(EndPage(dc_), 1);
  std::vector<BYTE> devmode = printer_.devmode;
  // ResetDC is allowed between pages, not inside one, and returns the same handle on success. The
  // devmode is an unchanged copy, so the job data is sent again although no setting differs.
  ASSERT_EQ(ResetDCW(dc_, reinterpret_cast<const DEVMODEW*>(devmode.data())), dc_);
  ASSERT_EQ(StartPage(dc_), 1);
  ASSERT_EQ(EndPage(dc_), 1);
  ASSERT_EQ(EndDoc(dc_), 1);
  EXPECT_EQ(EscapesOf(DOCUMENTEVENT_RESETDCPRE), std::vector<int>{});
  EXPECT_EQ(EscapesOf(DOCUMENTEVENT_RESETDCPOST), kTransmission);
}

TEST_F(DocumentEventsOnDc, TwoDocumentsOnOneDcEachStartFromAResetRecord) {
  for (int i = 0; i < 2; ++i) {
    ASSERT_GT(StartDocW(dc_, &doc_), 0);
    ASSERT_EQ(StartPage(dc_), 1);
    ASSERT_EQ(EndPage(dc_), 1);
    ASSERT_EQ(EndDoc(dc_), 1);
  }
  // State left over from the first document would make the two lists differ.
  EXPECT_EQ(EscapesOf(DOCUMENTEVENT_STARTDOC, 0), EscapesOf(DOCUMENTEVENT_STARTDOC, 1));
  std::vector<int> post = {0x502A};
  post.insert(post.end(), kTransmission.begin(), kTransmission.end());
  EXPECT_EQ(EscapesOf(DOCUMENTEVENT_STARTDOCPOST, 1), post);
}

TEST_F(DocumentEventsOnDc, EmfSpoolingAsksTheSpoolQuestionBeforeTheDriverDocumentStarts) {
  test::SetEmfSpooling(printer_.name, true);
  ASSERT_GT(StartDocW(dc_, &doc_), 0);
  // Guards the front() call below, which needs a non-empty list.
  ASSERT_FALSE(EscapesOf(DOCUMENTEVENT_STARTDOCPOST).empty());
  EXPECT_EQ(EscapesOf(DOCUMENTEVENT_STARTDOCPOST).front(), 0x502A);
  // Ends the document, which has no pages, before TearDown deletes the DC.
  EXPECT_EQ(AbortDoc(dc_), 1);
}

}  // namespace
}  // namespace kvt::print
