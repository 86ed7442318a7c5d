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

struct EventEscapes {
  int event;
  std::vector<int> escapes;
};

// Escapes sent inside an event are reported before the event itself ends.
std::vector<EventEscapes> PlayAndRecord(const std::string& script) {
  std::vector<EventEscapes> log;
  std::vector<int> pending;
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
  EXPECT_TRUE(ParseJobScript(script, &job, &error)) << error;
  const PlayResult result = PlayJob(job);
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
  ASSERT_EQ(log.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(expected[i].event));
    EXPECT_EQ(log[i].event, expected[i].event);
    EXPECT_EQ(log[i].escapes, expected[i].escapes);
  }
}

}  // namespace
}  // namespace kvt::print
