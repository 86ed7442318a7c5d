// The device sheet as the spooler opens it (kvtprnui's printer properties, traces on): what a user
// types into the password edit reaches the settings but never the trace.
#include "ui_module_fixture.h"
#include "platform/user/test_driver.h"

#include <gtest/gtest.h>

namespace {

using kvt::test::UiModuleTest;

class DeviceSheetTest : public UiModuleTest {};

TEST_F(DeviceSheetTest, ATypedPasswordNeverReachesTheTrace) {
  TraceOn();
  Load();
  HANDLE printer = InstalledPrinter();  // full access: the user may change the settings
  bool typed = false;
  kvt::test::QueueDialogScript([&](HWND sheet) {
    HWND page = kvt::test::CurrentPage(sheet);
    kvt::test::Select(GetDlgItem(page, 1061), u"Name entered below");
    kvt::test::Type(GetDlgItem(page, 1347), u"97531");
    typed = kvt::test::Text(GetDlgItem(page, 1347)) == u"97531";
    kvt::test::Ok(sheet);
  });
  ui_.printerProperties(nullptr, printer);
  EXPECT_EQ(kvt::test::PendingDialogScripts(), 0u);
  EXPECT_TRUE(typed);
  const std::string trace = TraceText();
  EXPECT_FALSE(trace.empty());
  EXPECT_EQ(trace.find("97531"), std::string::npos);
}

}  // namespace
