// The fax variant's document sheet as an application opens it: recipients typed on the send page
// and added to the list, on a printer with and without settings of its own.
#include "core/devmode/kvtdevmode.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"
#include "ui_module_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvt::test {
namespace {

constexpr LONG kRecipients = 4002, kAdd = 4003, kNumber = 4018;

class FaxSheetTest : public UiModuleTest {};

// A number added a second time asks first (message 5000); Cancel keeps one line. This holds whether
// the printer keeps a default devmode (installed by the spooler) or not.
TEST_F(FaxSheetTest, ARecipientAddedTwiceAsksBeforeTheSecondLine) {
  Load(u"kvtfaxui.dll");
  for (const bool installed : {true, false}) {
    SCOPED_TRACE(installed);
    HANDLE printer = installed ? InstalledPrinter() : Printer();
    ResetMessageBoxes();
    std::vector<std::u16string> lines;
    QueueDialogScript([&](HWND sheet) {
      HWND page = CurrentPage(sheet);
      for (int time = 0; time < 2; ++time) {
        SetWindowTextW(GetDlgItem(page, kNumber), u"");
        Type(GetDlgItem(page, kNumber), u"0311112222");
        Click(GetDlgItem(page, kAdd));
      }
      lines = Lines(GetDlgItem(page, kRecipients));
      Cancel(sheet);
    });
    ScriptMessageBoxAnswers({IDCANCEL});
    std::vector<BYTE> output(kDevmodeShortSize);
    std::u16string name = kUiPrinter;
    ui_.documentProperties(nullptr, printer, name.data(), reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                           DM_PROMPT | DM_COPY);
    EXPECT_EQ(PendingDialogScripts(), 0u);
    const auto boxes = ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"This recipient is already in the list. Add it again?");
    EXPECT_EQ(lines.size(), 1u);
  }
}

}  // namespace
}  // namespace kvt::test
