// The fax step of a document's start in the fax variant, with the send sheet the module hands the
// document events when it loads: a job without recipients shows it, and fails without it.
#include "docevent/fax_steps.h"

#include "core/fields/cdm_handlers.h"
#include "driver_fixture.h"
#include "platform/spool/printer_interface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kvt::test {
namespace {

struct SheetCall {
  int count = 0;
  std::u16string title;
  DWORD mode = 0;
  LONG answer = 1;
} g_sheet;

LONG RecordingSheet(HWND, HANDLE, LPCWSTR title, DEVMODEW*, DEVMODEW*, DWORD mode) {
  ++g_sheet.count;
  g_sheet.title = title;
  g_sheet.mode = mode;
  return g_sheet.answer;
}

class FaxStepsTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    ddd_ = OpenModel(kColorModel);
    ASSERT_NE(ddd_, nullptr);
    data_ = std::make_unique<DocEventData>();
    ASSERT_EQ(cdm_SetDefaultDevmode(ddd_, data_->devmode, data_->printerData, u"P fax"), TRUE);
    std::char_traits<char16_t>::copy(data_->documentName, u"Quarterly", 10);
    g_sheet = {};
  }
  void TearDown() override {
    docevent_SetFaxSendSheet(nullptr);
    DriverTest::TearDown();
  }

  CdddHandle* ddd_ = nullptr;
  std::unique_ptr<DocEventData> data_;
};

TEST_F(FaxStepsTest, AJobWithoutRecipientsShowsTheHandedSendSheetAndFailsWithoutOne) {
  EXPECT_EQ(_faxStartDocProc(nullptr, data_.get(), ddd_), -1) << "no send sheet handed over";

  docevent_SetFaxSendSheet(&RecordingSheet);
  g_sheet.answer = 2;
  EXPECT_EQ(_faxStartDocProc(nullptr, data_.get(), ddd_), -1) << "the sheet was cancelled";
  g_sheet.answer = 1;
  EXPECT_EQ(_faxStartDocProc(nullptr, data_.get(), ddd_), 1);
  EXPECT_EQ(g_sheet.count, 2);
  EXPECT_EQ(g_sheet.title, u"Quarterly");
  EXPECT_EQ(g_sheet.mode, static_cast<DWORD>(DM_COPY | DM_PROMPT | DM_MODIFY));
}

}  // namespace
}  // namespace kvt::test
