// DrvDocumentEvent called directly as GDI would, on a printer without a DC where no escape is needed.
#include <gtest/gtest.h>

#include "platform/win/module.h"
#include "ui_module_fixture.h"

namespace kvt::test {
namespace {

class DocumentEventTest : public UiModuleTest {
 protected:
  void SetUp() override {
    UiModuleTest::SetUp();
    Load();
    event_ = ProcAs<DrvDocumentEventFn>(GetProcAddress(module_, "DrvDocumentEvent"));
    ASSERT_NE(event_, nullptr);
  }
  int Event(HANDLE printer, int event, ULONG inSize = 0, void* in = nullptr, ULONG outSize = 0, void* out = nullptr) {
    return event_(printer, nullptr, event, inSize, in, outSize, out);
  }
  DrvDocumentEventFn event_ = nullptr;
};

TEST_F(DocumentEventTest, EventsItDoesNotTakePartInAnswerUnsupported) {
  HANDLE printer = Printer();
  for (int event : {DOCUMENTEVENT_ABORTDOC, DOCUMENTEVENT_ESCAPE, DOCUMENTEVENT_ENDDOCPOST, 14}) {
    EXPECT_EQ(Event(printer, event), DOCUMENTEVENT_UNSUPPORTED) << event;
  }
  EXPECT_EQ(Event(nullptr, DOCUMENTEVENT_STARTDOC), DOCUMENTEVENT_FAILURE) << "no printer handle";
}

TEST_F(DocumentEventTest, ARecordLivesFromCreateDcPreToDeleteDc) {
  HANDLE printer = Printer();
  EXPECT_EQ(Event(printer, DOCUMENTEVENT_DELETEDC), DOCUMENTEVENT_SUCCESS) << "no record yet";
  DOCEVENT_CREATEDCPRE pre{nullptr, nullptr, nullptr, FALSE};
  DEVMODEW* replacement = nullptr;
  ASSERT_EQ(Event(printer, DOCUMENTEVENT_CREATEDCPRE, sizeof(pre), &pre, sizeof(replacement), &replacement), 1);
  ASSERT_NE(replacement, nullptr);
  EXPECT_EQ(Event(printer, DOCUMENTEVENT_CREATEDCPOST, sizeof(replacement), &replacement), 1);
  // Without a started document there is nothing to send: STARTDOCPOST fails and STARTDOC needs a DC.
  EXPECT_EQ(Event(printer, DOCUMENTEVENT_STARTDOCPOST), DOCUMENTEVENT_FAILURE);
  EXPECT_EQ(Event(printer, DOCUMENTEVENT_STARTDOC), DOCUMENTEVENT_FAILURE);
  EXPECT_EQ(Event(printer, DOCUMENTEVENT_DELETEDC), DOCUMENTEVENT_SUCCESS);
}

// A POST event frees only the replacement its PRE event handed out, never a caller's devmode.
TEST_F(DocumentEventTest, PostEventsIgnoreDevmodesTheyDidNotMake) {
  HANDLE printer = Printer();
  std::vector<BYTE> foreign(sizeof(DEVMODEW));
  DEVMODEW* pointer = reinterpret_cast<DEVMODEW*>(foreign.data());
  EXPECT_EQ(Event(printer, DOCUMENTEVENT_CREATEDCPOST, sizeof(pointer), &pointer), 1);
  EXPECT_EQ(Event(printer, DOCUMENTEVENT_CREATEDCPOST, 2, &pointer), 1) << "a short input is no pointer";
  EXPECT_EQ(Event(printer, DOCUMENTEVENT_RESETDCPOST, sizeof(pointer), &pointer), DOCUMENTEVENT_FAILURE)
      << "the transmission that follows needs a record";
}

}  // namespace
}  // namespace kvt::test
