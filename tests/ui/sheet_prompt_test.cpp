// The document and device sheets opened headless as applications open them: DocumentPropertiesW
// with DM_PROMPT and PrinterProperties show the framework's pages; OK stores, Cancel changes
// nothing, and a user without the right to change printer data gets a sheet without permission.
#include "core/devmode/kvtdevmode.h"
#include "platform/spool/spool_hooks.h"
#include "platform/user/propsheet.h"
#include "platform/user/test_driver.h"
#include "platform/user/window.h"
#include "platform/win/win32.h"
#include "ui_module_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvt::test {
namespace {

class SheetPromptTest : public UiModuleTest {
 protected:
  void SetUp() override {
    UiModuleTest::SetUp();
    Load();
  }
  LONG Prompt(DEVMODEW* output, DWORD mode) {
    std::u16string name = kUiPrinter;
    return ui_.documentProperties(nullptr, Printer(), name.data(), output, nullptr, mode);
  }
};

TEST_F(SheetPromptTest, TheDocumentSheetShowsItsPagesAndOkStores) {
  std::vector<std::u16string> tabs;
  std::u16string title;
  QueueDialogScript([&](HWND sheet) {
    WCHAR text[300] = {};
    GetWindowTextW(sheet, text, 300);
    title = text;
    HWND page = CurrentPage(sheet);
    EXPECT_NE(page, nullptr);
    Ok(sheet);
  });
  std::vector<BYTE> output(kDevmodeShortSize, kUntouched);
  EXPECT_EQ(Prompt(reinterpret_cast<DEVMODEW*>(output.data()), DM_PROMPT | DM_COPY), IDOK);
  EXPECT_EQ(PendingDialogScripts(), 0u);
  EXPECT_NE(title.find(kUiPrinter), std::u16string::npos);
  EXPECT_NE(output[0], kUntouched);
}

TEST_F(SheetPromptTest, OkWithStoredDefaultsWritesThePrinterData) {
  QueueDialogScript([](HWND sheet) { Ok(sheet); });
  std::vector<BYTE> output(kDevmodeShortSize, kUntouched);
  std::u16string sizeValue = u"N_DevSize";
  ASSERT_EQ(DeletePrinterDataW(InstalledPrinter(), sizeValue.data()), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_TRUE(PrinterValue(sizeValue).empty());
  EXPECT_EQ(Prompt(reinterpret_cast<DEVMODEW*>(output.data()), DM_PROMPT | DM_COPY | DM_USER_DEFAULT), IDOK);
  EXPECT_FALSE(PrinterValue(sizeValue).empty());
}

TEST_F(SheetPromptTest, CancelChangesNothing) {
  QueueDialogScript([](HWND sheet) { Cancel(sheet); });
  std::vector<BYTE> output(kDevmodeShortSize, kUntouched);
  EXPECT_EQ(Prompt(reinterpret_cast<DEVMODEW*>(output.data()), DM_PROMPT | DM_COPY), IDCANCEL);
  EXPECT_EQ(output, std::vector<BYTE>(kDevmodeShortSize, kUntouched));
}

// The device sheet: its pages open; without the right to change the printer's settings the sheet
// opens without permission, where the defaults button is dimmed.
TEST_F(SheetPromptTest, TheDeviceSheetOpensWithOrWithoutPermission) {
  // A handle with all access may change the printer's settings; one opened for use may not.
  const struct {
    bool allowed;
    HANDLE printer;
  } cases[] = {{true, InstalledPrinter()}, {false, Printer()}};
  for (const auto& [allowed, printer] : cases) {
    SCOPED_TRACE(allowed);
    int pages = 0;
    BOOL accountMode = -1;
    QueueDialogScript([&](HWND sheet) {
      HWND page = CurrentPage(sheet);
      // The account mode is the administrators' (restoring defaults stays for everyone: a user
      // restores only the user's own items).
      accountMode = IsWindowEnabled(GetDlgItem(page, 3474));
      SwitchTab(sheet, 1);  // the installed options page
      pages = CurrentPage(sheet) != page ? 2 : 1;
      Ok(sheet);
    });
    ui_.printerProperties(nullptr, printer);
    EXPECT_EQ(PendingDialogScripts(), 0u);
    EXPECT_EQ(pages, 2);  // device settings and installed options
    EXPECT_EQ(accountMode, allowed ? TRUE : FALSE);
  }
}

// The fax variant's document sheet opens on the fax send page, in front of Paper.
class FaxSheetPromptTest : public UiModuleTest {
 protected:
  void SetUp() override {
    UiModuleTest::SetUp();
    Load(u"kvtfaxui.dll");
  }
};

TEST_F(FaxSheetPromptTest, TheFaxSendPageComesFirst) {
  HWND first = nullptr;
  HWND faxPage = nullptr;
  QueueDialogScript([&](HWND sheet) {
    first = CurrentPage(sheet);
    faxPage = FindDialog(4000);
    Cancel(sheet);
  });
  std::u16string name = kUiPrinter;
  std::vector<BYTE> output(kDevmodeShortSize, kUntouched);
  EXPECT_EQ(ui_.documentProperties(nullptr, Printer(), name.data(), reinterpret_cast<DEVMODEW*>(output.data()),
                                   nullptr, DM_PROMPT | DM_COPY),
            IDCANCEL);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(first, faxPage);
}

}  // namespace
}  // namespace kvt::test
